// Rows whose names read like another row's name without being it: a forger's look-alike of a real host, or two
// hosts whose names only a careful eye tells apart. The hover says so on each of them.
#pragma once

#include <QString>
#include <QStringList>

// The most look-alikes a hover names one by one; "y N más" tells how many more there are.
constexpr int MaxLookAlikeLines = 5;

// One line per other row whose name reads alike (equal skeletons) but is not the same text, in row order:
// "Se confunde con 192.168.1.5 «аlpha-ws»", at most MaxLookAlikeLines of them, then "y N más" for the rest; each
// name and address cut to MaxHoverName. names and addresses are the rows' columns, of equal length.
QStringList LookAlikeLines(const QStringList& names, const QStringList& addresses, int row);
