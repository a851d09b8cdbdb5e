#include "scan/Neighbourhood.h"

#include "scan/Pace.h"
#include "scan/ScanRun.h"

namespace scan {

void Neighbourhood(const ScanDrive& drive, NameList& names)
{
    ScanRun run(drive, ScanMode::Neighbourhood);
    modServer::ListNeighbourhood(drive.Os, [&names](const modServer::ServerRow& row) { names.Append(row); });
    if (drive.Sink.Gone())
        return;

    // Each run keeps its own end, read once; a scan nested in one of its pauses may have refilled the names.
    const int last = names.Count() - 1;
    for (int i = 0; i <= last; ++i) {
        // Rows a nested scan took away are not there to read: the run ends where the names end.
        if (i >= names.Count())
            break;
        const modServer::ServerRow row = names.At(i);
        // A browsed name is reached through the entry it came from: another host may claim the same text.
        QString errorText;
        const QString address = row.Entry ? modIP::ResolveServerAddress(drive.Os, *row.Entry)
                                          : modIP::ResolveHostAddress(drive.Os, row.Name, errorText);
        drive.Sink.Probing(address, i + 1, last + 1);
        if (!run.Pause(NamePauseMs))
            return;

        // A name that found no address gets no echo and no row.
        const ScanRun::Probe host = run.ProbeHost(address);
        if (host.Gone)
            return;
        if (host.Answered || !host.Mac.isEmpty())
            run.Found({row.Name, row.Source, address, host.Mac, host.Answered});
        else if (host.Confirming)
            run.Await({row.Name, row.Source, address, QString(), false}, host.EchoSentMs);
        for (const FoundHost& late : run.Confirmations())
            run.Found(late);

        if (drive.StopRequested) {
            run.End(true);
            return;
        }
    }
    // The last names' stale neighbours are asked again only a few seconds after their echo.
    while (run.Awaiting() && !drive.StopRequested) {
        if (!run.Pause(ReconfirmLookMs))
            return;
        for (const FoundHost& late : run.Confirmations())
            run.Found(late);
    }
    run.End(drive.StopRequested);
}

}  // namespace scan
