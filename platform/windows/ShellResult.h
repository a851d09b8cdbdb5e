// What ShellExecuteW's answer means.
#pragma once

#include <cstdint>

namespace platform::win {

// ShellExecuteW returns a value above 32 when a program took the file; 32 and below are its error codes
// (SE_ERR_NOASSOC and the rest), 0 when the system ran out of resources.
bool ShellOpened(std::intptr_t result);

}  // namespace platform::win
