// What a driver lends a scan for its length.
#pragma once

#include "platform/Platform.h"
#include "probes/modIP.h"
#include "scan/ScanSink.h"

namespace scan {

struct ScanDrive {
    platform::Platform& Os;
    ScanSink& Sink;
    // The stop button's flag: a stop sets it, the scan tests it after each host and stops. The window's nested
    // scans share it, as they share the echo record.
    bool& StopRequested;
    // The record every echo is received into; it keeps what the last echo left.
    modIP::EchoReply& EchoReply;
};

}  // namespace scan
