// The folder that holds the program's executable.
#pragma once

#include <optional>
#include <string>

namespace platform::win {

// The folder of GetModuleFileNameW's path (FolderOfModule); nullopt when the path can't be had.
std::optional<std::u16string> ProgramFolderPath();

}  // namespace platform::win
