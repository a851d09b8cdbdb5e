// Opening a file with the program Windows associates with its type.
#pragma once

#include <cstdint>

#include <QString>

namespace platform::win {

// ShellExecuteW "open"; its answer, which ShellOpened and ShellFailureOf read.
std::intptr_t OpenWithShell(const QString& path, const QString& workingFolder);

}  // namespace platform::win
