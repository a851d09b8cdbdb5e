#include "platform/windows/CardMakerFolder.h"

namespace platform::win {

QString BesideProgram(const QString& programFolder, const QString& name)
{
    const QString separator = programFolder.endsWith(u'\\') || programFolder.endsWith(u'/') ? QString()
                                                                                             : QStringLiteral("\\");
    return programFolder + separator + name;
}

QString CardMakerFolderIn(const QString& programFolder)
{
    return BesideProgram(programFolder, QStringLiteral("ieee-data"));
}

}  // namespace platform::win
