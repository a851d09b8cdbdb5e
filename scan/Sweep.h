// The sweep: the 255 addresses of this machine's /24, one after another, each host that answers the echo and has a
// MAC address listed with the name a reverse lookup gives it.
#pragma once

#include <QString>

#include "platform/NameSource.h"
#include "scan/ScanDrive.h"

namespace scan {

// The address the sweep starts from, by the machine's own name (COMPUTERNAME, else the host name); empty when the
// machine has none on a network.
QString SweepStartAddress(platform::Platform& os);
// The sweep's prefix: the local address up to and including its last ".", or empty when it has none.
QString SweepPrefix(const QString& local);

// The name a swept host is listed by, and the service that gave it: "Router/AP" (Source None) when none did.
struct SweptName {
    QString Name;
    platform::NameSource Source = platform::NameSource::None;
};
SweptName SweepName(platform::Platform& os, const QString& address);

// One sweep, from the driver's start to its end, which the sink is told; returns at once, telling nothing more,
// once the sink is gone.
void Sweep(const ScanDrive& drive);

}  // namespace scan
