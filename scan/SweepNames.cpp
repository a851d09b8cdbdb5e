/*
 * Queues swept hosts so their rows reach the run in sweep order, naming any host that arrives
 * without a name from the browse's names, else "Router/AP". Found queues and flushes, ListReady
 * flushes what it can, and ListAll pauses until the browse answers or BrowseWaitMs passes, then
 * flushes everything.
 */
#include "scan/SweepNames.h"

#include "platform/net/InetAddr.h"
#include "scan/BrowsedHostName.h"
#include "scan/Pace.h"

namespace scan {

SweepNames::SweepNames(platform::Platform& os) : m_os(os), m_browse(os.StartBrowse()), m_startedMs(os.MonotonicMs())
{
}

void SweepNames::Found(ScanRun& run, FoundHost host)
{
    m_waiting.push_back(std::move(host));
    ListReady(run);
}

void SweepNames::ListReady(ScanRun& run)
{
    ListWaiting(run, false);
}

bool SweepNames::ListAll(ScanRun& run)
{
    // Once BrowseWaitMs has passed since construction, browseOver is true, so ListWaiting names
    // every host from what it has and returns true, which ends the loop.
    while (!ListWaiting(run, m_os.MonotonicMs() - m_startedMs >= BrowseWaitMs))
        if (!run.Pause(SweepPauseMs))
            return false;
    return true;
}

bool SweepNames::ListWaiting(ScanRun& run, bool browseOver)
{
    while (!m_waiting.empty()) {
        FoundHost& host = m_waiting.front();
        if (host.Name.isEmpty()) {
            const auto names = m_browse ? m_browse->Names() : std::nullopt;
            // Stops at the first unnamed host while the browse has no names yet, so later hosts
            // stay queued behind it. With no browse at all, hosts are named at once.
            if (!names && !browseOver && m_browse)
                return false;
            const BrowsedHostName browsed =
                names ? BrowsedNameOf(*names, platform::net::InetAddr(host.Address.toStdString())) : BrowsedHostName{};
            host.Name = browsed.Name.isEmpty() ? QStringLiteral("Router/AP") : browsed.Name;
            host.Source = browsed.Source;
        }
        run.Found(host);
        m_waiting.pop_front();
    }
    return true;
}

}  // namespace scan
