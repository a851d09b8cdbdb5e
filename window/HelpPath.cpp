// The help file's path beside the program.
#include "window/HelpPath.h"

#include <QDir>

QString HelpPath(const QString& programFolder)
{
    // The root folder already ends with its separator; doubling it would give a different-looking path.
    const QChar separator = QDir::separator();
    if (programFolder.endsWith(separator) || programFolder.endsWith(QLatin1Char('/')))
        return programFolder + HelpFileName;
    return programFolder + separator + HelpFileName;
}
