/*
 * Picks the data folder for a portable or installed copy, and tests a folder for writing by
 * actually creating a file in it rather than by reading its permissions.
 */
#include "platform/windows/PortableCopy.h"

#include <QDir>
#include <QTemporaryFile>

#include "platform/windows/CardMakerFolder.h"

namespace platform::win {

QString DataFolderFor(const QString& programFolder, bool portable, bool portableFolderWritable,
                      const std::optional<QString>& localAppData)
{
    if (portable)
        return portableFolderWritable ? BesideProgram(programFolder, PortableDataName) : QString();
    if (!localAppData || localAppData->isEmpty())
        return {};
    return BesideProgram(*localAppData, QStringLiteral("Vindra"));
}

bool CanWriteIn(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // The XXXXXX is replaced with a unique name, and QTemporaryFile deletes the file when probe
    // goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("escritura-XXXXXX")));
    return probe.open();
}

}  // namespace platform::win
