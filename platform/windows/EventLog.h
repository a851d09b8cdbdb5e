// The application event log, under the source "Vindra".
#pragma once

#include <string>

namespace platform::win {

void LogErrorEvent(const std::string& text);
// An information entry under the same source.
void LogInformationEvent(const std::string& text);

}  // namespace platform::win
