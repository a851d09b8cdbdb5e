// What a scan tells the program that drives it, as it happens. The window turns each call into its list writes,
// label texts and repaints, in the order it has always made them; a driver without a window into progress lines and
// rows. Every call comes on the driver's thread, inside the scan's own call.
#pragma once

#include <QString>

#include "scan/FoundHost.h"
#include "scan/ScanResult.h"

namespace scan {

class ScanSink {
public:
    virtual ~ScanSink() = default;

    // True once the driver is gone (the window closed while the scan waited): the scan then touches nothing more,
    // sends nothing more and returns without telling its end. Asked after every pause, probe and message.
    virtual bool Gone() { return false; }
    // The sweep starts from local, whose /24 it walks.
    virtual void Walking(const QString& /*local*/) {}
    // Host step of steps comes next, before its pause: the sweep's address n of 255, or the neighbourhood's name n
    // with the address it resolved to (empty when it found none, and then nothing is sent to it).
    virtual void Probing(const QString& /*address*/, int /*step*/, int /*steps*/) {}
    // A host found. Those that answered the echo come with Echo true; the window lists only those.
    virtual void Found(const FoundHost& host) = 0;
    // No echo can be sent at all (no permission): told once a scan, after the echo that met the refusal.
    virtual void EchoRefused() {}
    // The scan ended, by itself or stopped after its current host.
    virtual void Ended(const ScanResult& result) = 0;
};

}  // namespace scan
