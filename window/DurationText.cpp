// Elapsed time of a scan and its text for the closing message.
#include "window/DurationText.h"

namespace {

QDateTime OrZeroDate(const QDateTime& stamp)
{
    return stamp.isValid() ? stamp : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Two places: 5 -> "05", 25 -> "25", and from 100 on only the last two digits stay.
QString Field(qint64 value)
{
    return (QStringLiteral("00") + QString::number(value)).right(2);
}

}  // namespace

qint64 ElapsedSeconds(const QDateTime& started, const QDateTime& ended)
{
    return OrZeroDate(started).secsTo(OrZeroDate(ended));
}

QString DurationText(qint64 seconds)
{
    if (seconds < 0)
        return QStringLiteral("??:??");
    const qint64 hours = seconds / 3600;
    const qint64 rest = seconds - 3600 * hours;
    const qint64 minutes = rest / 60;
    const qint64 secs = rest - 60 * minutes;
    if (hours > 0)
        return Field(hours) + "h:" + Field(minutes) + "m:" + Field(secs) + " segundos";
    if (minutes > 0)
        return Field(minutes) + "m:" + Field(secs) + " segundos";
    if (secs == 0)
        return QStringLiteral("casi 1 segundo");
    if (secs == 1)
        return QStringLiteral("1 segundo");
    return Field(secs) + " segundos";
}
