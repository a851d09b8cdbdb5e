// Where the help button looks for the help file and for the same pages as HTML.
#pragma once

#include <QString>

inline const QString HelpFileName = QStringLiteral("vindra.chm");
// The pages' folder beside the help file, and its start page.
inline const QString HelpPagesName = QStringLiteral("ayuda/index.html");

// The help file in the program's folder, with exactly one separator between them.
QString HelpPath(const QString& programFolder);
// The start page of the HTML help in the program's folder, joined the same way.
QString HelpPagesPath(const QString& programFolder);
