// What one scan did, told to its driver at its end.
#pragma once

#include <vector>

#include <QDateTime>
#include <QString>

#include "known/Records.h"
#include "scan/FoundHost.h"

namespace scan {

// The memory keeps each scan with its mode, so the two speak of modes alike.
using ScanMode = known::ScanMode;

struct ScanResult {
    ScanMode Mode = ScanMode::Sweep;
    bool Stopped = false;  // ended by a stop, after its current host
    QDateTime Started;     // when the scan began, after the driver's own start
    QDateTime Ended;
    // The address the sweep walked the /24 of; empty for the neighbourhood, or a sweep with no address to start from.
    QString Local;
    std::vector<FoundHost> Hosts;  // in the order found, those present without echo too
    std::vector<QString> Echoed;   // every address the scan sent an echo to, in order
};

}  // namespace scan
