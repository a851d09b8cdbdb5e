#include "platform/windows/CardMakerFolder.h"

namespace platform::win {

// A drive's root folder ends in "\" already.
QString CardMakerFolderIn(const QString& programFolder)
{
    const QString separator = programFolder.endsWith(u'\\') || programFolder.endsWith(u'/') ? QString()
                                                                                             : QStringLiteral("\\");
    return programFolder + separator + QStringLiteral("ieee-data");
}

}  // namespace platform::win
