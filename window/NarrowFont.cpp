// The font matcher hands some other family when none of the asked ones exists; what it handed is read back.
#include "window/NarrowFont.h"

#include <QFontInfo>

namespace {

// Arial Narrow's advance widths are 82 % of Arial's.
constexpr int NarrowStretch = 82;

}  // namespace

QFont NarrowFont(const QStringList& narrowFamilies, const QFont& base)
{
    QFont narrow = base;
    narrow.setFamilies(narrowFamilies);
    const QString used = QFontInfo(narrow).family();
    for (const QString& family : narrowFamilies) {
        if (used.compare(family, Qt::CaseInsensitive) == 0)
            return narrow;
    }
    QFont condensed = base;
    condensed.setStretch(NarrowStretch);
    return condensed;
}
