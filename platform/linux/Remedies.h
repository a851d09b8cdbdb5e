// Linux's remedies for what stands in the way of the program.
#pragma once

#include <string>

#include <QString>

#include "platform/Advice.h"

namespace platform::sys {

QString LinuxAdvice(AdviceTopic topic, const QString& programFolder);
// The event log's line for topic: which of the system's settings keeps the program from its work.
std::string LinuxLogCause(AdviceTopic topic);

}  // namespace platform::sys
