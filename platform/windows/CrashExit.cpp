// An unhandled exception ends the process with a code no parent reads as success (wine could give 0), and
// without the error box that would wait for a click nobody gives.
#include "platform/CrashExit.h"

#include <windows.h>

#include <cstdio>

#include "platform/windows/CrashCode.h"

namespace platform {

namespace {

LONG WINAPI EndWithFailure(EXCEPTION_POINTERS* info)
{
    const DWORD code = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0;
    std::fprintf(stderr, "unhandled exception 0x%08lX\n", static_cast<unsigned long>(code));
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), win::CrashExitCode(code));
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void ExitNonZeroOnCrash()
{
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    ::SetUnhandledExceptionFilter(EndWithFailure);
}

}  // namespace platform
