#include "scan/Sweep.h"

#include "lnrc/lnrc.h"
#include "scan/Pace.h"
#include "scan/ScanRun.h"
#include "scan/SweepNames.h"

namespace scan {

QString SweepStartAddress(platform::Platform& os)
{
    QString errorText;
    const QString computerName = QString::fromUtf8(os.Environment("COMPUTERNAME"));
    return modIP::ResolveHostAddress(os, computerName, errorText);
}

QString SweepPrefix(const QString& local)
{
    return local.left(lnrc::FindLast(local, QStringLiteral("."), -1, 0));
}

void Sweep(const ScanDrive& drive)
{
    ScanRun run(drive, ScanMode::Sweep);
    const QString local = SweepStartAddress(drive.Os);
    if (drive.Sink.Gone())
        return;

    // Without a local address there is no subnet: probing the bare texts "1" to "255" would only send echoes to
    // addresses that mean nothing here, so the sweep ends at once with no rows.
    if (local.isEmpty()) {
        run.End(false);
        return;
    }

    run.Result().Local = local;
    drive.Sink.Walking(local);
    const QString prefix = SweepPrefix(local);
    SweepNames names(drive.Os);
    // A host the stack confirmed late is named as it is listed, as every other host is.
    const auto listConfirmed = [&] {
        for (FoundHost host : run.Confirmations()) {
            host.Name = modIP::ResolveAddressName(drive.Os, host.Address, host.Source);
            names.Found(run, host);
        }
    };

    for (int i = 1; i <= SweepHosts; ++i) {
        const QString address = prefix + QString::number(i);
        drive.Sink.Probing(address, i, SweepHosts);
        if (!run.Pause(SweepPauseMs))
            return;

        const ScanRun::Probe host = run.ProbeHost(address);
        if (host.Gone)
            return;
        // A host that answered but whose MAC is not known is not listed; one present without echo is told too.
        if (!host.Mac.isEmpty()) {
            platform::NameSource source = platform::NameSource::None;
            const QString name = modIP::ResolveAddressName(drive.Os, address, source);
            names.Found(run, {name, source, address, host.Mac, host.Answered});
        } else {
            if (host.Confirming)
                run.Await({QString(), platform::NameSource::None, address, QString(), false}, host.EchoSentMs);
            names.ListReady(run);
        }
        if (run.Awaiting())
            listConfirmed();

        if (drive.StopRequested) {
            if (names.ListAll(run))
                run.End(true);
            return;
        }
    }
    // The last addresses' stale neighbours are asked again only a few seconds after their echo.
    while (run.Awaiting() && !drive.StopRequested) {
        if (!run.Pause(ReconfirmLookMs))
            return;
        listConfirmed();
    }
    if (names.ListAll(run))
        run.End(drive.StopRequested);
}

}  // namespace scan
