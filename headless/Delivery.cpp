// The program run on changes gets the path of a file this program made, never a text from the network: a host name
// with a shell's metacharacters reaches it only inside the JSON document, escaped.
#include "headless/Delivery.h"

#include <QDir>
#include <QTemporaryFile>

#include "headless/ChangeText.h"
#include "headless/StandardOutput.h"
#include "headless/ExitStatus.h"
#include "headless/OutputFiles.h"
#include "makers/MakerText.h"
#include "outputs/JsonText.h"
#include "outputs/NameSourceText.h"
#include "outputs/TableText.h"

namespace headless {

namespace {

// Empty until there is an earlier scan to compare with; after that New wins over Returned, and a
// host that is neither is known.
QString StateOf(const HostMemory& memory, bool compared)
{
    if (!compared)
        return {};
    if (memory.New)
        return outputs::StateNew;
    return memory.Returned ? outputs::StateReturned : outputs::StateKnown;
}

// Logged in the system's log and told on standard error; the scan's own outcome stays as it is.
void TellOfFailure(platform::Platform& os, platform::Console& console, const QString& text)
{
    os.LogError(text.toStdString());
    console.WriteError(text + QLatin1Char('\n'));
}

// Writes the scan's JSON to a temporary file and runs the program with that file's path as its
// only argument, waiting up to OnChangeWaitMs. Each failure is logged and told but leaves the exit
// status alone. The QTemporaryFile removes the file when it goes out of scope, after the program
// has ended or been stopped.
void RunOnChange(const QString& program, const outputs::ScanDocument& scan, platform::Platform& os,
                 platform::Console& console)
{
    const QString named = QStringLiteral("--al-cambiar ") + program;
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/vindra-cambios-XXXXXX.json"));
    const QByteArray json = outputs::JsonBytes(scan);
    // A short write or a failed flush counts as a failure, so the program is never handed a
    // partial document.
    if (!file.open() || file.write(json) != json.size() || !file.flush()) {
        TellOfFailure(os, console, named + QStringLiteral(": no he podido escribir el archivo de cambios (") +
                                       file.errorString() + QLatin1Char(')'));
        return;
    }
    // Closed before the run so the whole document is on disk for the other program; closing does
    // not remove a QTemporaryFile.
    file.close();
    const platform::ProgramRun run =
        console.RunProgram(program, {QDir::toNativeSeparators(file.fileName())}, OnChangeWaitMs);
    if (!run.Started)
        TellOfFailure(os, console, named + QStringLiteral(": no se pudo ejecutar"));
    else if (run.TimedOut)
        TellOfFailure(os, console, named + QStringLiteral(": no terminó en ") + QString::number(OnChangeWaitMs / 1000) +
                                       QStringLiteral(" segundos y se detuvo"));
    else if (run.Crashed)
        TellOfFailure(os, console, named + QStringLiteral(": terminó de forma anormal"));
    else if (run.ExitCode != 0)
        TellOfFailure(os, console, named + QStringLiteral(": terminó con el estado ") + QString::number(run.ExitCode));
}

}  // namespace

outputs::ScanDocument DocumentOf(const FinishedScan& scan, const CardMakers* makers)
{
    outputs::ScanDocument document;
    document.Network = scan.Network;
    document.Mode = scan.ScanMode == Mode::Sweep ? outputs::ModeSweep : outputs::ModeNeighbourhood;
    document.Started = scan.Started;
    document.Ended = scan.Ended;
    document.Stopped = scan.Stopped;
    document.Changes = scan.Changes;
    // Without a Since time, as on a network's first scan, every row's state stays empty.
    const bool compared = scan.Changes && !scan.Changes->Since.isEmpty();
    for (std::size_t i = 0; i < scan.Hosts.size(); ++i) {
        const scan::FoundHost& host = scan.Hosts[i];
        outputs::DeviceRow row;
        row.Name = host.Name;
        row.Address = host.Address;
        row.Mac = host.Mac;
        row.Maker = CardMakerText(host.Mac, makers);
        // A host without a MAC leaves PrivateMac unset instead of marking it no.
        if (!host.Mac.isEmpty())
            row.PrivateMac = IsPrivateMac(host.Mac) ? outputs::EchoYes : outputs::EchoNo;
        row.NameSource = NameSourceText(host.Source);
        row.Echo = host.Echo ? outputs::EchoYes : outputs::EchoNo;
        // Memories is empty when the memory was left out or failed; the row then keeps no state,
        // no seen times and no own name.
        if (i < scan.Memories.size()) {
            const HostMemory& memory = scan.Memories[i];
            row.State = StateOf(memory, compared);
            row.FirstSeen = memory.FirstSeen;
            row.LastSeen = memory.LastSeen;
            row.OwnName = memory.OwnName;
        }
        document.Rows.push_back(row);
    }
    return document;
}

int Deliver(const Arguments& arguments, const outputs::ScanDocument& scan, platform::Platform& os,
            platform::Console& console)
{
    // A stopped scan starts from the console's interrupted status; a failed standard output or any
    // unwritten file replaces it with StatusUnwritten.
    int status = scan.Stopped ? console.InterruptedStatus() : StatusDone;
    if (arguments.Outputs.empty()) {
        StandardOutput output(console);
        output.Write(outputs::TableText(scan.Rows));
        // The summary comes after a blank line, and only when the memory gave a change list.
        if (scan.Changes)
            output.Write(QLatin1Char('\n') + ChangeText(*scan.Changes));
        status = output.Status(status);
    } else {
        const std::vector<QString> failures = WriteOutputs(arguments.Outputs, scan, os);
        for (const QString& failure : failures)
            console.WriteError(failure + QLatin1Char('\n'));
        if (!failures.empty())
            status = StatusUnwritten;
    }
    // The log holds every scan whatever its outputs, so a change seen while nobody looked can be read there later.
    if (!arguments.Quiet)
        for (const QString& line : LogLines(scan))
            os.LogNotice(line.toStdString());
    // Both the notice and the program need a change list holding at least one change, so an
    // unchanged network or a missing memory triggers neither.
    const bool changed = scan.Changes && !scan.Changes->List.empty();
    if (arguments.Notify && changed &&
        !console.Notify(QStringLiteral("Vindra: cambios en ") + scan.Network.Subnet, NoticeText(*scan.Changes)))
        TellOfFailure(os, console, QStringLiteral("--avisar: ningún servicio de avisos del escritorio recibió el aviso"));
    if (!arguments.OnChange.isEmpty() && changed)
        RunOnChange(arguments.OnChange, scan, os, console);
    // Reached on every path, after the outputs, the log, the notice and the program run.
    console.Finished();
    return status;
}

}  // namespace headless
