// Writes the report through a temporary file in the same folder, renamed over the old report once complete.
#include "window/ReportFile.h"

#include <QDir>
#include <QSaveFile>

namespace {

const QString ReportFileName = QStringLiteral("ip_macs.txt");

QString Reason(const QString& what, const QSaveFile& file)
{
    return what + QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
}

}  // namespace

QString ReportPath(const QString& folder)
{
    return QDir(folder).filePath(ReportFileName);
}

QString WriteReportFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Reason(QStringLiteral("no se puede crear el archivo"), file);
    // commit() in Qt 6.4 closes without looking at the outcome of its own final flush, so a disk that fills up on
    // the last block would still see the truncated file renamed over the old report; flush first and look.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = Reason(QStringLiteral("no se puede escribir en el archivo"), file);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return Reason(QStringLiteral("no se puede guardar el archivo"), file);
    return {};
}
