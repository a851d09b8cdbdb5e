// The help files' paths beside the program.
#include "window/HelpPath.h"

#include <QDir>

namespace {

QString InProgramFolder(const QString& programFolder, const QString& name)
{
    // The root folder already ends with its separator; doubling it would give a different-looking path.
    const QChar separator = QDir::separator();
    if (programFolder.endsWith(separator) || programFolder.endsWith(QLatin1Char('/')))
        return programFolder + name;
    return programFolder + separator + name;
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
