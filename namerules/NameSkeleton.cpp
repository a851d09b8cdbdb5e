#include "namerules/NameSkeleton.h"

#include <QList>
#include <QString>

#include "namerules/NameTables.h"
#include "namerules/VisibleName.h"

namespace namerules {

namespace {

// One plain space for each run of blanks, none at the ends: padding and doubled spaces read as no difference.
QString BlanksFolded(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (c == u' ') {
            blank = true;
            continue;
        }
        if (blank && !folded.isEmpty())
            folded.append(u' ');
        blank = false;
        folded.append(c);
    }
    return folded;
}

}  // namespace

std::u16string NameSkeleton(std::u16string_view name)
{
    // Decomposed first: "ё" holds the Cyrillic "е", whose prototype is "e"; the precomposed letter has none.
    const QString decomposed =
        QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())).normalized(QString::NormalizationForm_D);
    QString replaced;
    replaced.reserve(decomposed.size());
    const QList<uint> points = decomposed.toUcs4();
    for (const char32_t c : points) {
        if (IsBlankCharacter(c) || c == BlankSign) {
            replaced.append(u' ');
            continue;
        }
        const std::u32string_view prototype = PrototypeOf(c);
        if (prototype.empty())
            replaced.append(QString::fromUcs4(&c, 1));
        else
            replaced.append(QString::fromUcs4(prototype.data(), static_cast<qsizetype>(prototype.size())));
    }
    // A prototype may itself hold a character that decomposes ("㈎" gives "(가)", whose "가" does).
    return BlanksFolded(replaced.normalized(QString::NormalizationForm_D)).toStdU16String();
}

}  // namespace namerules
