// The scheduled scan on Windows as the Task Scheduler's own task definition (its XML, schema 1.2): a task of the
// user who sets it, run with their interactive token (so a notice reaches their desktop), repeated every so many
// minutes from a minute after it was set, never two at once.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/Console.h"

namespace platform::win {

// The task's name in the scheduler's root folder: one, so setting it again replaces it.
inline const QString ScheduledTaskName = QStringLiteral("Vindra");

// The definition for program (vindra.exe, which opens no console) run with scan.Arguments every scan.Minutes,
// the first run a minute after now.
QString ScheduledTaskXml(const QString& program, const ScheduledScan& scan, const QDateTime& now);

// Arguments as one command line that CommandLineToArgvW (and the C runtime) splits back into the same arguments.
QString CommandLineOf(const QStringList& arguments);

}  // namespace platform::win
