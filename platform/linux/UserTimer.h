// The scheduled scan on Linux: a systemd user timer and its service, written into the user's own unit folder (never
// the package's units) and enabled through the user manager with systemctl --user.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "platform/Console.h"

namespace platform::sys {

// The units' name: vindra-programado.timer starts vindra-programado.service. One of each, so setting it again
// replaces it.
inline const QString ScheduledUnit = QStringLiteral("vindra-programado");

struct UnitTexts {
    QString Service;
    QString Timer;
};

// The two files for program (an absolute path) run with scan.Arguments every scan.Minutes minutes.
UnitTexts ScheduledUnits(const QString& program, const ScheduledScan& scan);

// One argument as a unit file's command line takes it whole: in double quotes, with the backslash, the quote and the
// line breaks escaped and the specifiers' "%" and the variables' "$" doubled, so a path with blanks or a "%" stays one
// argument as typed.
QString UnitArgument(const QString& argument);

// $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user: the first folder the user manager reads the user's
// own units from.
QString UserUnitFolder();

// Whether the user manager of the user running this keeps running while they are logged out (loginctl
// enable-linger).
bool Lingering();

// How systemctl is run: the program, its arguments; how it ended.
using RunTool = std::function<ProgramRun(const QString& program, const QStringList& arguments)>;

// Writes the units into folder (created when missing), each whole or not at all, and has the user manager reload
// and (re)start the timer. lingering: said when it is not, with the command that makes it so.
ScheduleAnswer SetUserTimer(const QString& folder, const QString& program, const ScheduledScan& scan, bool lingering,
                            const RunTool& run);
// Stops and disables the timer and removes both files.
ScheduleAnswer RemoveUserTimer(const QString& folder, const RunTool& run);
// What the files say (how often, what command) and whether the timer is running.
ScheduleAnswer DescribeUserTimer(const QString& folder, const RunTool& run);

}  // namespace platform::sys
