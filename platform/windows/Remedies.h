// Windows' remedies for what stands in the way of the program.
#pragma once

#include <QString>

#include "platform/Advice.h"

namespace platform::win {

QString WindowsAdvice(AdviceTopic topic);

}  // namespace platform::win
