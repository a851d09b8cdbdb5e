#include "namerules/NameSkeleton.h"

#include <QList>
#include <QString>

#include "namerules/NameTables.h"

namespace namerules {

std::u16string NameSkeleton(std::u16string_view name)
{
    const QString decomposed =
        QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())).normalized(QString::NormalizationForm_D);
    QString replaced;
    replaced.reserve(decomposed.size());
    const QList<uint> points = decomposed.toUcs4();
    for (const char32_t c : points) {
        const std::u32string_view prototype = PrototypeOf(c);
        if (prototype.empty())
            replaced.append(QString::fromUcs4(&c, 1));
        else
            replaced.append(QString::fromUcs4(prototype.data(), static_cast<qsizetype>(prototype.size())));
    }
    // A prototype may itself hold a character that decomposes.
    return replaced.normalized(QString::NormalizationForm_D).toStdU16String();
}

}  // namespace namerules
