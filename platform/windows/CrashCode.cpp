// Under wine a Windows exit code reaches the Unix parent cut to 8 bits.
#include "platform/windows/CrashCode.h"

namespace platform::win {

std::uint32_t CrashExitCode(std::uint32_t exceptionCode)
{
    return (exceptionCode & 0xFF) != 0 ? exceptionCode : 3;
}

}  // namespace platform::win
