// One run of a scan: the steps both modes share (the pause, one host's probe, the end) and what the run found.
#pragma once

#include <QString>

#include "scan/ScanDrive.h"
#include "scan/ScanResult.h"

namespace scan {

class ScanRun {
public:
    ScanRun(const ScanDrive& drive, ScanMode mode);

    // Waits ms while the driver's events are handled; false when the driver went away meanwhile.
    bool Pause(double ms);

    // What probing one host found: whether it answered the echo, and its MAC text: for a host that answered, the
    // lookup's (empty when none was found); for a silent one, the neighbour table's when the host answered the ARP
    // request the echo made (present without echo), else empty. Or that the driver went away meanwhile, after
    // which the run must touch nothing more.
    struct Probe {
        bool Gone = false;
        bool Answered = false;
        QString Mac;
    };
    // The echo, then the MAC text; nothing is sent to an empty address.
    Probe ProbeHost(const QString& address);

    // Kept for the end and told to the driver.
    void Found(const FoundHost& host);
    // Tells the driver the end, natural or stopped.
    void End(bool stopped);

    ScanResult& Result() { return m_result; }

private:
    const ScanDrive& m_drive;
    bool m_refusalTold = false;  // this run has told that no echo can be sent
    ScanResult m_result;
};

}  // namespace scan
