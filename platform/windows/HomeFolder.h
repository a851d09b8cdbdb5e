// The user's profile folder, where the report goes: a user can't write the root of C: on today's Windows.
#pragma once

#include <optional>
#include <string>

namespace platform::win {

// SHGetKnownFolderPath(FOLDERID_Profile); nullopt when the shell can't say.
std::optional<std::u16string> ProfileFolder();

// SHGetKnownFolderPath(FOLDERID_LocalAppData): the user's data that stays on this machine; nullopt when the shell
// can't say.
std::optional<std::u16string> LocalAppDataFolder();

}  // namespace platform::win
