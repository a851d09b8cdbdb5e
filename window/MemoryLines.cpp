#include "window/MemoryLines.h"

#include <QDateTime>
#include <QStringList>

#include "namerules/VisibleName.h"

namespace {

QString Shown(const std::string& when)
{
    const QDateTime time = QDateTime::fromString(QString::fromStdString(when), Qt::ISODate);
    return time.isValid() ? time.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString::fromStdString(when);
}

}  // namespace

QString MemoryLines(const known::Memory& memory)
{
    QStringList lines;
    lines << QStringLiteral("Visto por primera vez: ") + Shown(memory.FirstSeen);
    if (!memory.LastSeen.empty())
        lines << QStringLiteral("Visto por última vez: ") + Shown(memory.LastSeen);
    for (const auto& earlier : memory.Before) {
        // The names were a row's once, from the network: shown by the same rule as then.
        QString line = QStringLiteral("Antes: ") + QString::fromStdU16String(namerules::VisibleName16(earlier.Address));
        const QString name = QString::fromStdU16String(namerules::VisibleName16(earlier.Name));
        if (!name.isEmpty())
            line += QStringLiteral(" «") + name + QStringLiteral("»");
        lines << line;
    }
    return lines.join(u'\n');
}
