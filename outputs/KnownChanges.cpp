/*
 * Converts the memory's change records into the Qt texts every output writes: kinds become their
 * Spanish words, strings are read as UTF-8, and a returning device's time away is counted from its
 * scan's start.
 */
#include "outputs/KnownChanges.h"

#include <algorithm>

namespace outputs {

namespace {

QString Text(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString ChangeKindText(known::ChangeKind kind)
{
    switch (kind) {
    case known::ChangeKind::New: return ChangeNew;
    case known::ChangeKind::Returned: return ChangeReturned;
    case known::ChangeKind::Absent: return ChangeAbsent;
    case known::ChangeKind::AddressChanged: return ChangeAddress;
    case known::ChangeKind::NameChanged: return ChangeName;
    }
    return {};
}

ChangeRow ChangeRowOf(const known::Change& change, const QDateTime& started)
{
    ChangeRow row{ChangeKindText(change.Kind), Text(change.Mac), Text(change.Address), Text(change.Name),
                  Text(change.OwnName), Text(change.Before)};
    row.LastSeen = Text(change.LastSeen);
    row.SameAsMac = Text(change.SameAsMac);
    row.SameAsName = Text(change.SameAsName);
    row.SameAsLastSeen = Text(change.SameAsLastSeen);
    const QDateTime lastSeen = QDateTime::fromString(row.LastSeen, Qt::ISODate);
    // Only a returning device with both times readable gets a count; otherwise AwaySeconds stays
    // -1. A start earlier than the last sighting is held at 0: last seen 10:00:30 with a start at
    // 10:00:00 gives -30, kept as 0.
    if (change.Kind == known::ChangeKind::Returned && lastSeen.isValid() && started.isValid())
        row.AwaySeconds = std::max<qint64>(0, lastSeen.secsTo(started));
    return row;
}

LoggedChangeRow LoggedChangeRowOf(const known::LoggedChange& change)
{
    return {QDateTime::fromString(Text(change.When), Qt::ISODate), Text(change.Subnet),
            change.Mode == known::ScanMode::Sweep ? ModeSweep : ModeNeighbourhood,
            ChangeRowOf(change.What, QDateTime::fromString(Text(change.Started), Qt::ISODate))};
}

}  // namespace outputs
