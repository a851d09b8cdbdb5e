// The names of the hosts a sweep finds: the reverse chain's (hosts file and DNS, mDNS, NetBIOS), asked as each host
// is found, else the neighbourhood browse's, which runs beside the sweep's first addresses, else "Router/AP".
#pragma once

#include <deque>
#include <memory>

#include "platform/Platform.h"
#include "scan/FoundHost.h"
#include "scan/ScanRun.h"

namespace scan {

class SweepNames {
public:
    // Starts the browse.
    explicit SweepNames(platform::Platform& os);

    // A host found, with the reverse chain's name or none (empty). It is listed at once when its name is known
    // and no host found before it waits; otherwise it waits, so the rows keep the sweep's order.
    void Found(ScanRun& run, FoundHost host);
    // Lists the waiting hosts the browse's names now allow: asked after every address.
    void ListReady(ScanRun& run);
    // Waits through the run's pauses for the browse (never past BrowseWaitMs from its start), then lists every
    // waiting host, "Router/AP" for one nothing named. False when the driver went away meanwhile.
    bool ListAll(ScanRun& run);

private:
    // False while the browse runs and a waiting host needs its names.
    bool ListWaiting(ScanRun& run, bool browseOver);

    platform::Platform& m_os;
    std::unique_ptr<platform::BackgroundBrowse> m_browse;
    double m_startedMs = 0;
    std::deque<FoundHost> m_waiting;
};

}  // namespace scan
