// Environment variables as Windows keeps them, in UTF-16.
#pragma once

#include <string>

namespace platform::win {

// The variable's value as UTF-8; empty when it is not set. The C library's getenv would give the ANSI code
// page's bytes, and a COMPUTERNAME outside it would arrive changed.
std::string EnvironmentVariable(const std::string& name);

}  // namespace platform::win
