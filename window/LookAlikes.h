// Rows whose names read like another row's name without being it: a forger's look-alike of a real host, or two
// hosts whose names only a careful eye tells apart. The hover says so on each of them.
#pragma once

#include <QString>
#include <QStringList>

// One line per other row whose name reads alike (equal skeletons) but is not the same text, in row order:
// "Se confunde con 192.168.1.5 «аlpha-ws»". names and addresses are the rows' columns, of equal length.
QStringList LookAlikeLines(const QStringList& names, const QStringList& addresses, int row);
