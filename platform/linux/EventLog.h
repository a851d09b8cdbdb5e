// The application event log: syslog under the program's name.
#pragma once

#include <string>

namespace platform::sys {

void LogErrorEvent(const std::string& text);
// At notice priority, under the source "Vindra" (journalctl -t Vindra), whatever the program's file is called.
void LogNoticeEvent(const std::string& text);

}  // namespace platform::sys
