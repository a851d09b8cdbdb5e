/*
 * Lists the changes kept in the memory for --cambios. It finds the user's data folder, reads the
 * changes since arguments.Since through known::ListChanges, turns each one into a row, and writes
 * either a table on standard output or each --salida file as CSV or JSON. A missing folder or an
 * unreadable memory ends with StatusCannotScan before anything is written. A file that fails sets
 * StatusUnwritten, but the remaining files are still tried.
 */
#include "headless/ChangeLogRun.h"

#include <filesystem>

#include <QDir>

#include "headless/ExitStatus.h"
#include "headless/StandardOutput.h"
#include "known/Remember.h"
#include "outputs/ChangeLog.h"
#include "outputs/KnownChanges.h"
#include "outputs/ReportFile.h"

namespace headless {


int RunChangeLog(const Arguments& arguments, platform::Platform& os, platform::Console& console)
{
    const QString folder = os.DataFolder();
    if (folder.isEmpty()) {
        console.WriteError(QStringLiteral("Este sistema no da a Vindra una carpeta de datos: no hay memoria de equipos "
                                          "ni cambios guardados.\n"));
        return StatusCannotScan;
    }
    const auto read = known::ListChanges(std::filesystem::path(folder.toStdU16String()), arguments.Since.toStdString());
    // A problem is logged even when changes came back, so a read that partly failed still leaves a
    // trace in the system log.
    if (!read.Problem.empty())
        os.LogError(read.Problem);
    if (!read.Value) {
        console.WriteError(QStringLiteral("No he podido leer la memoria de equipos: ") + QString::fromStdString(read.Problem) +
                           QStringLiteral(".\n"));
        return StatusCannotScan;
    }
    std::vector<outputs::LoggedChangeRow> rows;
    rows.reserve(read.Value->size());
    for (const known::LoggedChange& change : *read.Value)
        rows.push_back(outputs::LoggedChangeRowOf(change));

    int status = StatusDone;
    StandardOutput output(console);
    // The terminal gets the table only when no --salida was given. Files are written even when
    // there are no rows.
    if (arguments.Outputs.empty()) {
        if (rows.empty())
            output.Write(arguments.Since.isEmpty() ? QStringLiteral("No hay cambios guardados.\n")
                                                          : QStringLiteral("No hay cambios guardados desde esa fecha.\n"));
        else
            output.Write(outputs::ChangeLogTable(rows));
    }
    for (const OutputFile& file : arguments.Outputs) {
        // Anything that is not Json is written as CSV; ParseChanges lets only .csv and .json
        // through.
        const QByteArray bytes =
            file.Kind == Format::Json ? outputs::ChangeLogJson(rows) : outputs::ChangeLogCsv(rows);
        const QString failure = WriteReportFile(file.Path, bytes);
        if (!failure.isEmpty()) {
            console.WriteError(QStringLiteral("No he podido escribir ") + QDir::toNativeSeparators(file.Path) +
                               QStringLiteral(": ") + failure + QLatin1Char('\n'));
            status = StatusUnwritten;
        }
    }
    console.Finished();
    return output.Status(status);
}

}  // namespace headless
