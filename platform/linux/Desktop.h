// The desktop's services: the program associated with a file, and a modal information box.
#pragma once

#include <QString>

class QWidget;

namespace platform::sys {

// How long a launcher may run before it counts as having found its program (see Desktop.cpp).
constexpr int LauncherGraceMs = 2000;

// True when xdg-open found a program for the file; false when it is missing or none took the file.
bool OpenWithAssociatedProgram(const QString& path, const QString& workingFolder, int graceMs = LauncherGraceMs);
void ShowInformation(QWidget* parent, const QString& text, const QString& title);

}  // namespace platform::sys
