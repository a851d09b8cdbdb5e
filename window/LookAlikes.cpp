#include "window/LookAlikes.h"

#include "namerules/NameSkeleton.h"

namespace {
std::u16string SkeletonOf(const QString& name)
{
    return namerules::NameSkeleton(std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()),
                                                           static_cast<std::size_t>(name.size())));
}
}  // namespace

QStringList LookAlikeLines(const QStringList& names, const QStringList& addresses, int row)
{
    QStringList lines;
    if (row < 0 || row >= names.size() || names[row].isEmpty())
        return lines;
    // A few hundred rows at the most, each asked only while the pointer rests on a row.
    const std::u16string skeleton = SkeletonOf(names[row]);
    for (int other = 0; other < names.size() && other < addresses.size(); ++other) {
        // The same text is no look-alike: the user reads that it is the same name.
        if (other == row || names[other].isEmpty() || names[other] == names[row])
            continue;
        if (SkeletonOf(names[other]) == skeleton)
            lines.append(QStringLiteral(u"Se confunde con %1 «%2»").arg(addresses[other], names[other]));
    }
    return lines;
}
