// Windows' remedies for what stands in the way of the program.
#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "platform/Advice.h"
#include "platform/windows/ShellResult.h"

namespace platform::win {

QString WindowsAdvice(AdviceTopic topic);

// A file handed to the shell: why it did not open, the shell's answer, and the file's type (its extension).
struct ShellAttempt {
    ShellFailure Failure = ShellFailure::None;
    std::intptr_t Result = 33;
    QString Extension;
};
// Why the report or the help did not open, and what the user can do about that cause.
QString WindowsOpenAdvice(AdviceTopic topic, const ShellAttempt& attempt);
// The event log's line for topic: what of Windows keeps the program from its work.
std::string WindowsLogCause(AdviceTopic topic);

}  // namespace platform::win
