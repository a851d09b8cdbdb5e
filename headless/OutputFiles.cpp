/*
 * Turns a scan document into the bytes of each output kind, then writes every --salida file
 * through WriteReportFile, collecting one Spanish line for each file that failed. The spreadsheet
 * and JSON bytes come straight from the document. The report is built only from the rows that
 * answered the echo.
 */
#include "headless/OutputFiles.h"

#include <QDir>
#include <QLocale>

#include "outputs/CsvText.h"
#include "outputs/JsonText.h"
#include "outputs/ReportFile.h"
#include "outputs/ReportText.h"

namespace headless {

QByteArray OutputBytes(Format kind, const outputs::ScanDocument& scan, platform::Platform& os)
{
    switch (kind) {
    case Format::Spreadsheet:
        return outputs::CsvBytes(scan.Rows);
    case Format::Json:
        return outputs::JsonBytes(scan);
    case Format::Report:
        break;
    }
    // Three parallel lists in row order; a row with an empty name or MAC still adds an entry, so
    // the lists stay aligned.
    QStringList names, ips, macs;
    for (const outputs::DeviceRow& row : scan.Rows)
        if (row.Echo == outputs::EchoYes) {
            names << row.Name;
            ips << row.Address;
            macs << row.Mac;
        }
    return os.TextFileBytes(ReportText(names, ips, macs, os.Now(), QLocale::system()));
}

std::vector<QString> WriteOutputs(const std::vector<OutputFile>& files, const outputs::ScanDocument& scan,
                                  platform::Platform& os)
{
    std::vector<QString> failures;
    for (const OutputFile& file : files) {
        // A failure does not stop the files after it. The bytes are built again for each file, so
        // every report gets its own os.Now().
        const QString failure = WriteReportFile(file.Path, OutputBytes(file.Kind, scan, os));
        if (!failure.isEmpty())
            failures.push_back(QStringLiteral("No he podido escribir ") + QDir::toNativeSeparators(file.Path) +
                               QStringLiteral(": ") + failure);
    }
    return failures;
}

}  // namespace headless
