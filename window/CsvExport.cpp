/*
 * Suggests the given name inside the platform's report folder and asks for a file; only after that
 * does it call bytes to make the content. A write failure is shown in a message and returned as
 * empty, just like a cancel.
 */
#include "window/CsvExport.h"

#include <QDir>

#include "outputs/ReportFile.h"

QString ExportCsv(platform::Platform& os, QWidget* parent, const QString& title, const QString& suggestedName,
                  const std::function<QByteArray()>& bytes)
{
    const QString suggested = QDir(os.ReportFolder()).filePath(suggestedName);
    const QString file = os.SaveFileName(parent, title, suggested, QStringLiteral("Valores separados (*.csv)"));
    if (file.isEmpty())
        return {};
    const QString failure = WriteReportFile(file, bytes());
    if (!failure.isEmpty()) {
        os.ShowMessage(parent, QStringLiteral("No se pudo exportar a %1: %2.").arg(QDir::toNativeSeparators(file), failure),
                       QStringLiteral("   Vindra"));
        return {};
    }
    return file;
}
