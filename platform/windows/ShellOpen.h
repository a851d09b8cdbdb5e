// Opening a file with the program Windows associates with its type.
#pragma once

#include <QString>

namespace platform::win {

// ShellExecuteW "open"; true only when a program took the file (ShellOpened).
bool OpenWithShell(const QString& path, const QString& workingFolder);

}  // namespace platform::win
