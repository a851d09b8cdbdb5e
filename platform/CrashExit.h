// For test programs: a crash must end the process with a non-zero exit code, whatever runs it.
#pragma once

namespace platform {

// Call first thing in main(). Where the OS already reports a crash through the exit status, it does nothing.
void ExitNonZeroOnCrash();

}  // namespace platform
