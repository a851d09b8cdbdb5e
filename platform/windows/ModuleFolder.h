// The program's folder from the path GetModuleFileNameW gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::win {

// True when GetModuleFileNameW's return says the whole path fit a buffer of size characters: it returns the
// size itself when it had to cut the path.
bool ModuleNameFits(std::uint32_t returned, std::uint32_t size);

// The folder that holds the file at path: its text up to the last separator, the separator kept only for a
// drive's root ("C:\"); a "\\?\" long-path prefix is dropped (a "\\?\UNC\" one gives "\\"), so the folder reads
// as the user knows it. Empty when path names no folder.
std::u16string FolderOfModule(std::u16string_view path);

}  // namespace platform::win
