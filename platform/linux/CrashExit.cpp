// A crash on Linux ends in a signal, which every parent sees as a failure: nothing to do.
#include "platform/CrashExit.h"

namespace platform {

void ExitNonZeroOnCrash() {}

}  // namespace platform
