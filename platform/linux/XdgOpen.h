// Opening a file with the program the freedesktop settings associate with it, through xdg-open.
#pragma once

#include <QString>

namespace platform::sys {

// How long a launcher may run before it counts as having found its program (see XdgOpen.cpp).
constexpr int LauncherGraceMs = 2000;

// True when xdg-open found a program for the file; false when it is missing or none took the file.
bool OpenWithAssociatedProgram(const QString& path, const QString& workingFolder, int graceMs = LauncherGraceMs);

}  // namespace platform::sys
