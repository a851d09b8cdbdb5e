// Runs a program directly, as every OS's console does for the command line.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/Console.h"

namespace platform::qt {

// QProcess starts program itself (the system's own search of PATH, no shell that could read its arguments), with
// this process's standard output and error, and no input. Waits at most timeoutMs, then ends it.
ProgramRun RunDirectly(const QString& program, const QStringList& arguments, int timeoutMs);

}  // namespace platform::qt
