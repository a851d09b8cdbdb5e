// The application event log: syslog under the program's name.
#pragma once

#include <string>

namespace platform::sys {

void LogErrorEvent(const std::string& text);

}  // namespace platform::sys
