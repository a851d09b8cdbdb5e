/*
 * Turns a scan's changes into Spanish text for four readers: one line per change, the terminal's
 * block with counts, a desktop notice, and the system log. The Kinds table fixes the order in
 * which kinds are counted and listed, and gives each kind its singular and plural word. A change
 * whose kind is not in the table is left out of the counts, the block and the notice, while
 * LogLines still writes a line for it. Times are shown through ShownTime, in local time and to the
 * minute.
 */
#include "headless/ChangeText.h"

#include <algorithm>
#include <array>

#include <QDateTime>
#include <QStringList>

#include "namerules/VisibleText.h"

namespace headless {

namespace {

// Text is a reference to the outputs constant, so a change belongs to a kind when its Kind equals
// that text. The table is built once and lives for the whole program.
struct Kind {
    const QString& Text;  // the change's own text, as the JSON document has it
    QString One, Many;    // in the summary
};

const std::array<Kind, 5>& Kinds()
{
    static const std::array<Kind, 5> kinds{{
        {outputs::ChangeNew, QStringLiteral("nuevo"), QStringLiteral("nuevos")},
        {outputs::ChangeReturned, QStringLiteral("vuelve"), QStringLiteral("vuelven")},
        {outputs::ChangeAbsent, QStringLiteral("ausente"), QStringLiteral("ausentes")},
        {outputs::ChangeAddress, QStringLiteral("cambia de dirección"), QStringLiteral("cambian de dirección")},
        {outputs::ChangeName, QStringLiteral("cambia de nombre"), QStringLiteral("cambian de nombre")},
    }};
    return kinds;
}

// "45 min", "2 h 5 min", "3 días 2 h": as long as a user reads it, to the minute.
QString AwayText(qint64 seconds)
{
    // Each unit is cut, not rounded. 7500 s is 125 min and 2 h, giving "2 h 5 min"; 270000 s is 75
    // h, giving "3 días 3 h"; 59 s gives "menos de un minuto".
    const qint64 minutes = seconds / 60, hours = minutes / 60, days = hours / 24;
    if (days > 0)
        return QString::number(days) + (days == 1 ? QStringLiteral(" día ") : QStringLiteral(" días ")) +
               QString::number(hours % 24) + QStringLiteral(" h");
    if (hours > 0)
        return QString::number(hours) + QStringLiteral(" h ") + QString::number(minutes % 60) + QStringLiteral(" min");
    if (minutes > 0)
        return QString::number(minutes) + QStringLiteral(" min");
    return QStringLiteral("menos de un minuto");
}

}  // namespace

QString ChangeLine(const outputs::ChangeRow& change)
{
    QStringList parts;
    if (!change.Name.isEmpty())
        parts << namerules::VisibleText(change.Name);
    if (!change.OwnName.isEmpty())
        parts << QStringLiteral("«") + namerules::VisibleText(change.OwnName) + QStringLiteral("»");
    if (!change.Address.isEmpty())
        parts << change.Address;
    if (!change.Mac.isEmpty())
        parts << change.Mac;
    // The kind's own text leads the line, and the fields that are present follow, joined by
    // spaces. Names go through VisibleText; the address and MAC are shown as they are.
    QString line = change.Kind + QStringLiteral(": ") + parts.join(u' ');
    // At most one trailing note is added, chosen by kind. A returned change with a negative
    // AwaySeconds, or an absent one with no LastSeen, gets none.
    if (change.Kind == outputs::ChangeAddress)
        line += QStringLiteral(" (antes ") + change.Before + QLatin1Char(')');
    else if (change.Kind == outputs::ChangeName)
        line += QStringLiteral(" (antes «") + namerules::VisibleText(change.Before) + QStringLiteral("»)");
    else if (change.Kind == outputs::ChangeNew && !change.SameAsMac.isEmpty())
        line += QStringLiteral(" (dirección privada; mismo nombre que «") + namerules::VisibleText(change.SameAsName) +
                QStringLiteral("», vista por última vez el ") + ShownTime(change.SameAsLastSeen) +
                QStringLiteral(")");
    else if (change.Kind == outputs::ChangeAbsent && !change.LastSeen.isEmpty())
        line += QStringLiteral(" (visto por última vez el ") + ShownTime(change.LastSeen) + QLatin1Char(')');
    else if (change.Kind == outputs::ChangeReturned && change.AwaySeconds >= 0)
        line += QStringLiteral(" (fuera ") + AwayText(change.AwaySeconds) + QLatin1Char(')');
    return line;
}

QString ShownTime(const QString& iso)
{
    const QDateTime time = QDateTime::fromString(iso, Qt::ISODate);
    // Text that is not an ISO time comes back unchanged rather than empty.
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : iso;
}

QString ChangeText(const outputs::ChangeList& changes)
{
    // An empty Since means there was no earlier scan to compare with.
    if (changes.Since.isEmpty())
        return QStringLiteral("Primera búsqueda en esta red de este modo: todavía no hay con qué comparar.\n");
    QStringList counts;
    QString lines;
    // Kinds is the outer loop, so lines are grouped by kind in the table's order and keep the
    // list's order within a kind. One new and two absent give "Cambios desde el ...: 1 nuevo, 2
    // ausentes" followed by three lines.
    for (const Kind& kind : Kinds()) {
        qsizetype count = 0;
        for (const outputs::ChangeRow& change : changes.List)
            if (change.Kind == kind.Text) {
                ++count;
                lines += QStringLiteral("  ") + ChangeLine(change) + QLatin1Char('\n');
            }
        if (count > 0)
            counts << QString::number(count) + QLatin1Char(' ') + (count == 1 ? kind.One : kind.Many);
    }
    const QString since = ShownTime(changes.Since);
    if (counts.isEmpty())
        return QStringLiteral("Sin cambios desde el ") + since + QStringLiteral(".\n");
    return QStringLiteral("Cambios desde el ") + since + QStringLiteral(": ") + counts.join(QStringLiteral(", ")) +
           QLatin1Char('\n') + lines;
}

namespace {

QString Counted(const Kind& kind, qsizetype count)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? kind.One : kind.Many);
}

// "1 nuevo, 2 ausentes"; empty when nothing changed.
QString Counts(const outputs::ChangeList& changes)
{
    QStringList counts;
    for (const Kind& kind : Kinds()) {
        const auto count = std::count_if(changes.List.begin(), changes.List.end(),
                                         [&](const outputs::ChangeRow& change) { return change.Kind == kind.Text; });
        if (count > 0)
            counts << Counted(kind, count);
    }
    return counts.join(QStringLiteral(", "));
}

QString Who(const outputs::ChangeRow& change)
{
    // Absent and renamed devices are named without their address. A device with no name is shown
    // by its MAC, or else its address, alone.
    const bool bringsAddress = change.Kind != outputs::ChangeAbsent && change.Kind != outputs::ChangeName;
    QString who;
    if (!change.OwnName.isEmpty())
        who = QStringLiteral("«") + namerules::VisibleText(change.OwnName) + QStringLiteral("»");
    else if (!change.Name.isEmpty())
        who = namerules::VisibleText(change.Name);
    else if (!change.Mac.isEmpty())
        return change.Mac;
    else
        return change.Address;
    return bringsAddress && !change.Address.isEmpty() ? who + QLatin1Char(' ') + change.Address : who;
}

}  // namespace

QString NoticeText(const outputs::ChangeList& changes)
{
    QStringList parts;
    for (const Kind& kind : Kinds()) {
        QStringList who;
        qsizetype count = 0;
        for (const outputs::ChangeRow& change : changes.List)
            if (change.Kind == kind.Text && ++count <= MaxNoticeDevices)
                who << Who(change);
        if (count == 0)
            continue;
        if (count > MaxNoticeDevices)
            who << QStringLiteral("y ") + QString::number(count - MaxNoticeDevices) + QStringLiteral(" más");
        parts << Counted(kind, count) + QStringLiteral(": ") + who.join(QStringLiteral(", "));
    }
    // Kinds with no change add nothing, so a list with no changes gives an empty string.
    return parts.join(QStringLiteral("; "));
}

std::vector<QString> LogLines(const outputs::ScanDocument& scan)
{
    const QString where = (scan.Network.Subnet.isEmpty() ? QStringLiteral("la red") : scan.Network.Subnet) +
                          QStringLiteral(" (") + scan.Mode + QLatin1Char(')');
    std::vector<QString> lines;
    // One line per change comes first, so the summary is always the last line. Without Changes,
    // only the summary is returned.
    if (scan.Changes)
        for (const outputs::ChangeRow& change : scan.Changes->List)
            lines.push_back(QStringLiteral("Cambio en ") + where + QStringLiteral(": ") + ChangeLine(change));
    // The device count covers every row of the scan, with "equipo" used for exactly one.
    QString summary = QStringLiteral("Búsqueda en ") + where + QStringLiteral(": ") +
                      QString::number(scan.Rows.size()) + (scan.Rows.size() == 1 ? QStringLiteral(" equipo") : QStringLiteral(" equipos"));
    if (scan.Stopped)
        summary += QStringLiteral(", detenida");
    if (!scan.Changes)
        summary += QStringLiteral("; sin memoria de equipos, sin cambios");
    else if (scan.Changes->Since.isEmpty())
        summary += QStringLiteral("; primera búsqueda de esta red en este modo");
    else if (scan.Changes->List.empty())
        summary += QStringLiteral("; sin cambios desde el ") + ShownTime(scan.Changes->Since);
    else
        summary += QStringLiteral("; ") + Counts(*scan.Changes) + QStringLiteral(" desde el ") +
                   ShownTime(scan.Changes->Since);
    lines.push_back(summary);
    return lines;
}

}  // namespace headless
