#include "scan/Sweep.h"

#include "lnrc/lnrc.h"
#include "scan/Pace.h"
#include "scan/ScanRun.h"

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

SweptName SweepName(platform::Platform& os, const QString& address)
{
    SweptName found;
    const QString name = modIP::ResolveAddressName(os, address, found.Source);
    found.Name = name.isEmpty() ? QStringLiteral("Router/AP") : name;
    return found;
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
            const SweptName name = SweepName(drive.Os, address);
            run.Found({name.Name, name.Source, address, host.Mac, host.Answered});
        }

        if (drive.StopRequested) {
            run.End(true);
            return;
        }
    }
    run.End(false);
}

}  // namespace scan
