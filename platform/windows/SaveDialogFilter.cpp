/*
 * Turns a Qt filter string into the dialog's null-separated list of description and pattern pairs,
 * and takes the first lone *.ext pattern as the default extension.
 */
#include "platform/windows/SaveDialogFilter.h"

#include <QRegularExpression>
#include <QStringList>

namespace platform::win {

SaveDialogFilter SaveDialogFilterOf(const QString& filter)
{
    // Only a bracketed group at the very end of an entry counts, so "Datos (v2) (*.csv)" yields
    // *.csv.
    static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    SaveDialogFilter out;
    for (const QString& entry : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = patterns.match(entry);
        const QString list = match.hasMatch() ? match.captured(1).simplified() : QStringLiteral("*.*");
        out.Pairs += entry.trimmed().toStdU16String() + u'\0';
        // The dialog separates patterns with ";", Qt with blanks.
        out.Pairs += QString(list).replace(u' ', u';').toStdU16String() + u'\0';
        // One pattern of the form *.ext: that extension.
        if (out.Extension.empty() && list.startsWith(QStringLiteral("*.")) && list.indexOf(u'*', 1) < 0 &&
            !list.contains(u' '))
            out.Extension = list.mid(2).toStdU16String();
    }
    // The second null ends the list: the dialog reads pairs until it meets an empty string.
    out.Pairs += u'\0';
    return out;
}

}  // namespace platform::win
