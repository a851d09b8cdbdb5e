// The help files' paths beside the program.
#include "window/HelpPath.h"

#include <QDir>

namespace {

QString InProgramFolder(const QString& programFolder, const QString& name)
{
    // Qt's paths use / on every system (shown to the user with the system's own separators). The root folder
    // already ends with its separator; doubling it would give a different-looking path.
    const QString folder = QDir::fromNativeSeparators(programFolder);
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

}  // namespace

QString HelpPath(const QString& programFolder)
{
    return InProgramFolder(programFolder, HelpFileName);
}

QString HelpPagesPath(const QString& programFolder)
{
    return InProgramFolder(programFolder, HelpPagesName);
}
