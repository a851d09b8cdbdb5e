#include "window/MemoryLines.h"

#include <string_view>

#include <QDateTime>
#include <QStringList>

#include "namerules/VisibleName.h"
#include "window/NameCells.h"
#include "window/RowDetails.h"

namespace {

// A text the store kept, as a hover line may show it. Only its first bytes are read: a character takes at most
// three bytes per UTF-16 unit, so these still give more than the line shows, and a megabyte left in a file by
// someone else costs no more than a name.
QString StoredText(const std::string& text)
{
    const std::string_view read = std::string_view(text).substr(0, 3 * (MaxHoverName + 2));
    return ShortForHover(QString::fromStdU16String(namerules::VisibleName16(read)));
}

}  // namespace

QString ShownTime(const std::string& when)
{
    const QDateTime time = QDateTime::fromString(QString::fromStdString(when), Qt::ISODate);
    return time.isValid() ? time.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : StoredText(when);
}

QString MemoryLines(const known::Memory& memory)
{
    QStringList lines;
    lines << QStringLiteral("Visto por primera vez: ") + ShownTime(memory.FirstSeen);
    if (!memory.LastSeen.empty())
        lines << QStringLiteral("Visto por última vez: ") + ShownTime(memory.LastSeen);
    for (const auto& earlier : memory.Before) {
        // The names were a row's once, from the network: shown by the same rule as then, and cut as a row's are,
        // whatever length a file someone else wrote holds.
        QString line = QStringLiteral("Antes: ") + StoredText(earlier.Address);
        const QString name = ShownName(StoredText(earlier.Name));
        if (!name.isEmpty())
            line += QStringLiteral(" «") + name + QStringLiteral("»");
        lines << line;
    }
    return lines.join(u'\n');
}
