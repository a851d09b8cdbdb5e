// Writes the report through a temporary file in the same folder, renamed over the old report once complete.
#include "outputs/ReportFile.h"

#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString ReportFileName = QStringLiteral("ip_macs.txt");

// The system's reasons come from the C library and Qt in English; the user reads Spanish.
QString SpanishCause(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("no tiene permiso para escribir ahí");
    case ENOENT:
        return QStringLiteral("la carpeta no existe");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR:
        return QStringLiteral("en su lugar hay una carpeta");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case ENOSPC:
#ifdef EDQUOT  // a C library without disk quotas (Windows') has no such error
    case EDQUOT:
#endif
        return QStringLiteral("no queda espacio en el disco");
    case EFBIG:
        return QStringLiteral("el archivo supera el tamaño permitido");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    case ENAMETOOLONG:
        return QStringLiteral("la ruta es demasiado larga");
    default:
        return {};
    }
}

// error is the errno of the failed step, taken before anything else could overwrite it.
QString Reason(const QString& what, const QSaveFile& file, int error)
{
    QString cause = SpanishCause(error);
    if (cause.isEmpty())
        cause = file.errorString();
    return what + QStringLiteral(" (") + cause + QLatin1Char(')');
}

// ENOENT when the report's folder is missing, ENOTDIR when a plain file stands where it or a folder above it
// should be, 0 when the folder is there.
int MissingFolder(const QString& path)
{
    QFileInfo folder(QFileInfo(path).absolutePath());
    if (folder.isDir())
        return 0;
    while (!folder.exists() && !folder.isRoot() && folder.absolutePath() != folder.absoluteFilePath())
        folder = QFileInfo(folder.absolutePath());
    return folder.exists() && !folder.isDir() ? ENOTDIR : ENOENT;
}

}  // namespace

QString ReportPath(const QString& folder)
{
    return QDir(folder).filePath(ReportFileName);
}

QString WriteReportFile(const QString& path, const QByteArray& bytes)
{
    // A folder of that name would take the temporary file inside it and only refuse the final rename, whose errno
    // by then tells something else; it is named as what it is.
    if (QFileInfo(path).isDir())
        return QStringLiteral("no se puede crear el archivo (") + SpanishCause(EISDIR) + QLatin1Char(')');
    // A folder that is not there, or a file where one should be, is told the same on every system: Windows' file
    // calls leave errno alone, so there only the checks here know it.
    if (const int missing = MissingFolder(path))
        return QStringLiteral("no se puede crear el archivo (") + SpanishCause(missing) + QLatin1Char(')');
    // errno is only read after a step that failed, and some systems' file calls never set it: the cause then is
    // the system's own message, not an older error's.
    errno = 0;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = errno;
        return Reason(QStringLiteral("no se puede crear el archivo"), file, error);
    }
    // commit() in Qt 6.4 closes without looking at the outcome of its own final flush, so a disk that fills up on
    // the last block would still see the truncated file renamed over the old report; flush first and look.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int error = errno;
        const QString reason = Reason(QStringLiteral("no se puede escribir en el archivo"), file, error);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        const int error = errno;
        return Reason(QStringLiteral("no se puede guardar el archivo"), file, error);
    }
    return {};
}
