// Opening a file with the program the freedesktop settings associate with it, through xdg-open.
#pragma once

#include <QString>

namespace platform::sys {

// How long a launcher may run before it counts as having found its program (see XdgOpen.cpp).
constexpr int LauncherGraceMs = 2000;

// Why nothing opened a file: the user's remedy differs for each.
enum class OpenFailure {
    None,           // a program took the file
    NoLauncher,     // xdg-open is not installed (xdg-utils)
    NoProgram,      // the desktop has no program for the file's type
    ProgramFailed,  // it has one, and that program did not open the file
};

struct OpenAttempt {
    OpenFailure Failure = OpenFailure::None;
    QString MimeType;  // the file's type, as the desktop's association knows it ("text/plain")
    QString Program;   // the desktop file of the type's program ("org.gnome.gedit.desktop"); empty when none
};

// Hands path to xdg-open; on failure finds out why, asking xdg-mime for the program of the file's type.
OpenAttempt OpenWithAssociatedProgram(const QString& path, const QString& workingFolder,
                                      int graceMs = LauncherGraceMs);

}  // namespace platform::sys
