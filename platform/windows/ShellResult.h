// What ShellExecuteW's answer means.
#pragma once

#include <cstdint>

namespace platform::win {

// ShellExecuteW returns a value above 32 when a program took the file; 32 and below are its error codes
// (SE_ERR_NOASSOC and the rest), 0 when the system ran out of resources.
bool ShellOpened(std::intptr_t result);

// Why nothing opened the file, as far as the remedy differs.
enum class ShellFailure {
    None,            // a program took it
    NoProgram,       // no program is associated with the file's type, or its association is incomplete
    ProgramMissing,  // the associated program's file is not there (the file itself was just written or found)
    Denied,          // access denied
    OutOfResources,  // out of memory or resources
    Other,           // DDE failures, a sharing violation, a missing DLL...: told by its code
};
ShellFailure ShellFailureOf(std::intptr_t result);

}  // namespace platform::win
