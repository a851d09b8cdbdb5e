// Linux's remedies for what stands in the way of the program.
#pragma once

#include <QString>

#include "platform/Advice.h"

namespace platform::sys {

QString LinuxAdvice(AdviceTopic topic, const QString& programFolder);

}  // namespace platform::sys
