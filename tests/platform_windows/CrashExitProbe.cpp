// Crashes on purpose after the crash guard: whatever runs it (a shell, ctest, wine) must see a failure.
#include "platform/CrashExit.h"

int main()
{
    platform::ExitNonZeroOnCrash();
    __builtin_trap();  // an illegal instruction: a signal on Linux, an unhandled exception on Windows
}
