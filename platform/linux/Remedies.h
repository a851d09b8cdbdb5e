// Linux's remedies for what stands in the way of the program.
#pragma once

#include <string>

#include <QString>

#include "platform/Advice.h"
#include "platform/linux/XdgOpen.h"

namespace platform::sys {

QString LinuxAdvice(AdviceTopic topic, const QString& programFolder);
// Why the report or the help did not open, as the attempt found out, and what the user can do about that cause.
QString LinuxOpenAdvice(AdviceTopic topic, const OpenAttempt& attempt);
// The event log's line for topic: which of the system's settings keeps the program from its work.
std::string LinuxLogCause(AdviceTopic topic);

}  // namespace platform::sys
