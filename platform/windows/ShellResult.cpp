// The pseudo-handle's documented threshold and error codes.
#include "platform/windows/ShellResult.h"

namespace platform::win {

bool ShellOpened(std::intptr_t result)
{
    return result > 32;
}

ShellFailure ShellFailureOf(std::intptr_t result)
{
    if (ShellOpened(result))
        return ShellFailure::None;
    switch (result) {
    case 31:  // SE_ERR_NOASSOC
    case 27:  // SE_ERR_ASSOCINCOMPLETE
        return ShellFailure::NoProgram;
    case 2:  // SE_ERR_FNF
    case 3:  // SE_ERR_PNF
        return ShellFailure::ProgramMissing;
    case 5:  // SE_ERR_ACCESSDENIED
        return ShellFailure::Denied;
    case 0:  // the system is out of memory or resources
    case 8:  // SE_ERR_OOM
        return ShellFailure::OutOfResources;
    default:
        return ShellFailure::Other;
    }
}

}  // namespace platform::win
