// The exit code a test program's crash ends with.
#pragma once

#include <cstdint>

namespace platform::win {

// The exception code itself, as Windows reports a crash; but a Unix parent (wine) sees only its low byte, so a
// code whose low byte is 0 ends with 3, the code abort() gives, instead of a silent success.
std::uint32_t CrashExitCode(std::uint32_t exceptionCode);

}  // namespace platform::win
