// Both separators count: Windows takes "/" in paths, and a program may be started through one.
#include "platform/windows/ModuleFolder.h"

namespace platform::win {

bool ModuleNameFits(std::uint32_t returned, std::uint32_t size)
{
    return returned > 0 && returned < size;
}

std::u16string FolderOfModule(std::u16string_view path)
{
    std::u16string text(path);
    constexpr std::u16string_view uncPrefix = u"\\\\?\\UNC\\";
    constexpr std::u16string_view longPrefix = u"\\\\?\\";
    if (text.starts_with(uncPrefix))
        text = u"\\\\" + text.substr(uncPrefix.size());
    else if (text.starts_with(longPrefix))
        text = text.substr(longPrefix.size());
    const auto last = text.find_last_of(u"\\/");
    if (last == std::u16string::npos)
        return {};
    std::u16string folder = text.substr(0, last);
    // "C:" alone is the drive's current folder, not its root.
    if (folder.size() == 2 && folder[1] == u':')
        folder += u'\\';
    return folder;
}

}  // namespace platform::win
