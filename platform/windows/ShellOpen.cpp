// ShellExecuteW with the path in the system's own separators, as the associated program expects it.
#include "platform/windows/ShellOpen.h"

#include <windows.h>
#include <shellapi.h>

#include <QDir>

namespace platform::win {

std::intptr_t OpenWithShell(const QString& path, const QString& workingFolder)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString folder = QDir::toNativeSeparators(workingFolder);
    const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(file.utf16()), nullptr,
                                             folder.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(folder.utf16()),
                                             SW_SHOWNORMAL);
    return reinterpret_cast<std::intptr_t>(result);
}

}  // namespace platform::win
