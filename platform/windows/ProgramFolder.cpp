// GetModuleFileNameW cuts a long path without saying so but by filling the buffer: grow it until the path fits.
#include "platform/windows/ProgramFolder.h"

#include <windows.h>

#include <vector>

#include "platform/windows/ModuleFolder.h"
#include "platform/windows/WideCalls.h"

namespace platform::win {

std::optional<std::u16string> ProgramFolderPath()
{
    constexpr std::size_t LongestPath = 32768;  // the longest path Windows has
    for (std::vector<wchar_t> buffer(MAX_PATH); buffer.size() <= LongestPath; buffer.resize(buffer.size() * 2)) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD returned = ::GetModuleFileNameW(nullptr, buffer.data(), size);
        if (returned == 0)
            return std::nullopt;
        if (ModuleNameFits(returned, size))
            return FolderOfModule(FromWide(buffer.data(), returned));
    }
    return std::nullopt;
}

}  // namespace platform::win
