// The shell's known folder, not USERPROFILE: the environment can be changed under the program.
#include "platform/windows/HomeFolder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/windows/WideCalls.h"

namespace platform::win {

namespace {

std::optional<std::u16string> KnownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::optional<std::u16string> folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path)) && path && *path)
        folder = std::u16string(FromWide(path));
    ::CoTaskMemFree(path);  // also when it failed, as the documentation asks
    return folder;
}

}  // namespace

std::optional<std::u16string> ProfileFolder()
{
    return KnownFolder(FOLDERID_Profile);
}

std::optional<std::u16string> LocalAppDataFolder()
{
    return KnownFolder(FOLDERID_LocalAppData);
}

}  // namespace platform::win
