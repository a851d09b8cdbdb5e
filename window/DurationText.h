// How long a scan took, in the words the closing message of the result display uses.
#pragma once

#include <QDateTime>
#include <QString>

// Whole seconds from started to ended. A stamp never taken counts as the zero date (30 December 1899, midnight),
// the value the scan stamps hold before the first scan.
qint64 ElapsedSeconds(const QDateTime& started, const QDateTime& ended);

// "casi 1 segundo", "1 segundo", "07 segundos", "01m:15 segundos", "01h:02m:05 segundos"; "??:??" when negative.
QString DurationText(qint64 seconds);
