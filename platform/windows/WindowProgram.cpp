// vindra.com, the console program, is what cmd.exe and PowerShell find first for `vindra` (.COM comes before .EXE
// in PATHEXT); a plain start hands the command line over to the window program, vindra.exe, and returns, as cmd.exe
// does for any window program.
#include "platform/WindowProgram.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/windows/ProgramFolder.h"
#include "platform/windows/WideCalls.h"

namespace platform {

int OpenWindowProgram(char**)
{
    const std::u16string program = win::ProgramFolderPath().value_or(u"") + u"\\vindra.exe";
    // The command line as it came, its own quoting kept: CreateProcessW may write into it, so a copy.
    const wchar_t* line = ::GetCommandLineW();
    std::vector<wchar_t> command(line, line + ::wcslen(line) + 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // The window outlives this program: it must hold none of its standard streams, or a caller reading them (a
    // script, `vindra > file` in a pipe) would wait until the window closes. No handle is inherited, and the
    // window program is started detached from this console, which Windows does for a window program anyway and wine
    // needs told: without it wine hands the console program's streams to the window.
    if (!::CreateProcessW(win::AsWide(program), command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                          nullptr, &startup, &started)) {
        MakeSystemConsole()->WriteError(QStringLiteral("No he podido abrir la ventana de Vindra (") +
                                        QString::fromStdU16String(program) + QStringLiteral(").\n"));
        return 2;
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return 0;
}

}  // namespace platform
