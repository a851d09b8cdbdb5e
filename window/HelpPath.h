// Where the help button looks for the help file.
#pragma once

#include <QString>

inline const QString HelpFileName = QStringLiteral("vindra.chm");

// The help file in the program's folder, with exactly one separator between them.
QString HelpPath(const QString& programFolder);
