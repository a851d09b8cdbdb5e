// Windows' remedies for what stands in the way of the program.
#pragma once

#include <string>

#include <QString>

#include "platform/Advice.h"

namespace platform::win {

QString WindowsAdvice(AdviceTopic topic);
// The event log's line for topic: what of Windows keeps the program from its work.
std::string WindowsLogCause(AdviceTopic topic);

}  // namespace platform::win
