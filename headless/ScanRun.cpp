// The command line's sink turns the engine's calls into the progress line and the stop flag; what the window does
// with them (list writes, repaints, the blinking) has no place here.
#include "headless/ScanRun.h"

#include <filesystem>
#include <algorithm>
#include <memory>

#include "headless/ExitStatus.h"
#include "headless/Delivery.h"
#include "headless/Progress.h"
#include "known/KnownDevices.h"
#include "makers/CardMakers.h"
#include "outputs/KnownChanges.h"
#include "scan/MemoryVisit.h"
#include "scan/Neighbourhood.h"
#include "scan/ScanNetwork.h"
#include "scan/Sweep.h"

namespace headless {

namespace {

class CommandLineSink : public scan::ScanSink {
public:
    CommandLineSink(platform::Platform& os, platform::Console& console, bool& stop)
        : m_os(os), m_console(console), m_stop(stop), m_progress(console), m_startMs(os.MonotonicMs())
    {
    }

    // Asked before every host: a Ctrl-C that came meanwhile stops the scan after that host, as a stop press in
    // the pause before it does.
    void Probing(const QString& address, int step, int steps) override
    {
        NoteInterrupt();
        m_progress.Show(address.isEmpty() ? QStringLiteral("—") : address, step, steps, m_found,
                        m_os.MonotonicMs() - m_startMs);
    }
    void Found(const scan::FoundHost&) override
    {
        ++m_found;
        NoteInterrupt();
    }
    void EchoRefused() override
    {
        Refused = true;
        m_stop = true;
    }
    void Ended(const scan::ScanResult& result) override
    {
        m_progress.Clear();
        Result = result;
    }

    bool Refused = false;
    scan::ScanResult Result;

private:
    void NoteInterrupt()
    {
        if (m_console.Interrupted())
            m_stop = true;
    }

    platform::Platform& m_os;
    platform::Console& m_console;
    bool& m_stop;
    Progress m_progress;
    double m_startMs;
    int m_found = 0;
};

QString Lines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// What the memory told, as the outputs take it: one entry per host, and the changes.
void TakeMemory(const known::Remembered& remembered, const std::vector<scan::FoundHost>& hosts, FinishedScan& scan)
{
    if (!remembered.Memories || remembered.Memories->size() != hosts.size() || !remembered.Changes)
        return;
    outputs::ChangeList changes{QString::fromStdString(remembered.Changes->Since), {}};
    for (const known::Change& change : remembered.Changes->List)
        changes.List.push_back(outputs::ChangeRowOf(change, scan.Started));
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const known::Memory& memory = (*remembered.Memories)[i];
        HostMemory host{QString::fromStdString(memory.FirstSeen), QString::fromStdString(memory.LastSeen),
                        QString::fromStdString(memory.OwnName), memory.New, false};
        // The memory keys a device by its MAC, one without by its address, and so do its changes.
        const std::string mac = scan::MacKey(hosts[i].Mac);
        for (const known::Change& change : remembered.Changes->List)
            if (change.Kind == known::ChangeKind::Returned &&
                (mac.empty() ? change.Mac.empty() && change.Address == hosts[i].Address.toStdString()
                             : change.Mac == mac))
                host.Returned = true;
        scan.Memories.push_back(host);
    }
    scan.Changes = changes;
}

}  // namespace

int RunScan(const Arguments& arguments, platform::Platform& os, platform::Console& console)
{
    // Without an address on a network there is nothing to walk: nothing is sent, nothing is written.
    if (scan::SweepStartAddress(os).isEmpty()) {
        console.WriteError(QStringLiteral("No he podido analizar la red: este equipo no tiene dirección IPv4 en "
                                          "ninguna red.\n"));
        return StatusCannotScan;
    }
    console.CatchInterrupts();
    bool stop = false;
    modIP::EchoReply reply{};
    CommandLineSink sink(os, console, stop);
    const scan::ScanDrive drive{os, sink, stop, reply};
    if (arguments.ScanMode == Mode::Sweep) {
        scan::Sweep(drive);
    } else {
        scan::PlainNameList names;
        scan::Neighbourhood(drive, names);
    }
    const scan::ScanResult& result = sink.Result;

    if (sink.Refused) {
        // As the window tells it, and the log keeps the cause; a scan in which nothing could answer is no record of
        // the network, so the memory is left alone.
        os.LogError(os.LogCause(platform::AdviceTopic::EchoRefused));
        console.WriteError(QStringLiteral("No tengo permiso para enviar ecos ICMP: ningún equipo podrá contestar.\n\n") +
                           Lines(os.Advice(platform::AdviceTopic::EchoRefused)) + QLatin1Char('\n'));
        console.Finished();
        return StatusCannotScan;
    }

    FinishedScan finished;
    finished.ScanMode = arguments.ScanMode;
    finished.Started = result.Started;
    finished.Ended = result.Ended;
    finished.Stopped = result.Stopped;
    finished.Hosts = result.Hosts;
    // Found once, for the outputs and the memory alike: finding it again could send the gateway a second echo.
    const std::optional<scan::ScanNetwork> walked = scan::WalkedNetwork(os, result);
    if (walked)
        finished.Network = {QString::fromStdString(walked->Network.Subnet),
                            QString::fromStdString(walked->Network.Gateway), walked->Adapter};

    if (arguments.UseMemory) {
        const auto remembered =
            walked ? scan::RememberScan(os, result, *walked, known::KnownDevices::DefaultMaxBytes,
                                        known::KnownDevices::BusyWaitMs, arguments.AbsentAfter)
                   : std::nullopt;
        if (remembered)
            TakeMemory(*remembered, result.Hosts, finished);
        if (!finished.Changes)
            console.WriteError(QStringLiteral("No he podido usar la memoria de equipos conocidos: esta búsqueda no "
                                              "se compara con la anterior.\n"));
    }

    const auto makers = std::make_unique<CardMakers>(CardMakers::FromFolder(os.CardMakerFolder().toStdU16String()));
    return Deliver(arguments, DocumentOf(finished, makers->Empty() ? nullptr : makers.get()), os, console);
}

}  // namespace headless
