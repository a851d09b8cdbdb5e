#include "window/LookAlikes.h"

#include <algorithm>

#include "namerules/NameSkeleton.h"
#include "window/NameCells.h"
#include "window/RowDetails.h"

namespace {

std::u16string_view View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

QStringList LookAlikeLines(const QStringList& names, const QStringList& addresses, int row)
{
    QStringList lines;
    if (row < 0 || row >= names.size() || names[row].isEmpty())
        return lines;
    // Each row's skeleton once per hover; the neighbourhood lists at most about a thousand rows.
    const std::u16string skeleton = namerules::NameSkeleton(View(names[row]));
    const qsizetype rows = std::min(names.size(), addresses.size());
    int more = 0;
    for (qsizetype other = 0; other < rows; ++other) {
        // The same text is no look-alike: the user reads that it is the same name.
        if (other == row || names[other].isEmpty() || names[other] == names[row])
            continue;
        if (namerules::NameSkeleton(View(names[other])) != skeleton)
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
