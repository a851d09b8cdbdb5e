#include "window/LookAlikes.h"

#include <algorithm>

#include "namerules/NameSkeleton.h"
#include "window/NameCells.h"
#include "window/RowDetails.h"

namespace {

// Names are compared on their first units: no service gives a longer host name (a DNS name has at most 255 bytes,
// a resolver's answer 1,025), and a forged longer one must not make every hover slow.
constexpr qsizetype MaxComparedName = 1024;

std::u16string Skeleton(const QString& name)
{
    return namerules::NameSkeleton({reinterpret_cast<const char16_t*>(name.utf16()),
                                    static_cast<std::size_t>(std::min(name.size(), MaxComparedName))});
}

}  // namespace

QStringList LookAlikeLines(const QStringList& names, const QStringList& addresses, int row)
{
    QStringList lines;
    if (row < 0 || row >= names.size() || names[row].isEmpty())
        return lines;
    // Each row's skeleton once per hover; the neighbourhood lists at most about a thousand rows.
    const std::u16string skeleton = Skeleton(names[row]);
    const qsizetype rows = std::min(names.size(), addresses.size());
    int more = 0;
    for (qsizetype other = 0; other < rows; ++other) {
        // The same text is no look-alike: the user reads that it is the same name.
        if (other == row || names[other].isEmpty() || names[other] == names[row])
            continue;
        if (Skeleton(names[other]) != skeleton)
            continue;
        if (lines.size() < MaxLookAlikeLines)
            lines.append(QStringLiteral(u"Se confunde con %1 «%2»")
                             .arg(ShortForHover(addresses[other]), ShortForHover(ShownName(names[other]))));
        else
            ++more;
    }
    if (more > 0)
        lines.append(QStringLiteral(u"y %1 más").arg(more));
    return lines;
}
