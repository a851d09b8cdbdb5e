// The pseudo-handle's documented threshold.
#include "platform/windows/ShellResult.h"

namespace platform::win {

bool ShellOpened(std::intptr_t result)
{
    return result > 32;
}

}  // namespace platform::win
