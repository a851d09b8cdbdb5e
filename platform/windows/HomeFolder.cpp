// The shell's known folder, not USERPROFILE: the environment can be changed under the program.
#include "platform/windows/HomeFolder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/windows/WideCalls.h"

namespace platform::win {

std::optional<std::u16string> ProfileFolder()
{
    PWSTR path = nullptr;
    std::optional<std::u16string> folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &path)) && path && *path)
        folder = std::u16string(FromWide(path));
    ::CoTaskMemFree(path);  // also when it failed, as the documentation asks
    return folder;
}

}  // namespace platform::win
