#include "scan/ScanRun.h"

#include "lnrc/lnrc.h"
#include "platform/net/InetAddr.h"
#include "probes/modMac.h"

namespace scan {

namespace {

const QString MacDelimiter = QStringLiteral("-");

// A failed lookup leaves the text empty, and the scans take the empty text as that host's MAC text.
QString MacTextOf(platform::Platform& os, const QString& address)
{
    QString macText;
    modMac::LookupMacAddress(os, address, macText, MacDelimiter);
    return macText;
}

// What the neighbour table holds of address since sinceMs.
std::optional<platform::NeighbourSighting> SightingOf(platform::Platform& os, const QString& address, double sinceMs)
{
    const std::uint32_t value = platform::net::InetAddr(address.toStdString());
    if (value == platform::net::InaddrNone)
        return std::nullopt;
    return os.NeighbourMac(value, sinceMs);
}

QString MacTextOf(const platform::NeighbourSighting& sighting)
{
    return modMac::FormatMacAddress(std::vector<std::uint8_t>(sighting.Mac.begin(), sighting.Mac.end()),
                                    MacDelimiter);
}

}  // namespace

ScanRun::ScanRun(const ScanDrive& drive, ScanMode mode) : m_drive(drive), m_startedMs(drive.Os.MonotonicMs())
{
    m_result.Mode = mode;
    m_result.Started = drive.Os.Now();
}

bool ScanRun::Pause(double ms)
{
    lnrc::Pause(m_drive.Os, ms);
    return !m_drive.Sink.Gone();
}

// Checked after each call that may have let the driver's events through. The refusal is told only after an echo of
// this host's own: the record still holds what the last echo, maybe a scan ago, left in it.
ScanRun::Probe ScanRun::ProbeHost(const QString& address)
{
    Probe host;
    if (address.isEmpty()) {
        host.Gone = m_drive.Sink.Gone();
        return host;
    }
    host.EchoSentMs = m_drive.Os.MonotonicMs();
    // An entry that turns reachable across the echo was confirmed after it, also on a stack that keeps no time of
    // confirmation (wine's table, read from /proc/net/arp).
    const bool heldBefore = SightingOf(m_drive.Os, address, m_startedMs).has_value();
    const std::int32_t status = modIP::EchoHost(m_drive.Os, address, m_drive.EchoReply);
    m_result.Echoed.push_back(address);
    const bool answered = status == 0;
    if (m_drive.Sink.Gone()) {
        host.Gone = true;
        return host;
    }
    // Without an echo socket every host reads silent: the driver says why, once a run.
    if (!m_refusalTold && m_drive.EchoReply.Status == platform::EchoNoPermission) {
        m_refusalTold = true;
        m_drive.Sink.EchoRefused();
        if (m_drive.Sink.Gone()) {
            host.Gone = true;
            return host;
        }
    }
    if (!answered) {
        // A firewall that drops the echo lets ARP through, and the echo had the system ask for the host's MAC: the
        // table shows it there without a packet more. Only what the host said during this scan counts: an entry an
        // earlier scan left, even one still reachable, outlives a host that left. One the host confirmed after this
        // scan began, before its echo (other traffic of this machine meanwhile), is as fresh as the scan itself:
        // the stack asks nothing more then. An echo that never went out asked nothing.
        if (status == -static_cast<std::int32_t>(platform::EchoNoPermission))
            return host;
        if (const auto sighting = SightingOf(m_drive.Os, address, m_startedMs)) {
            if (sighting->Confirmed || (sighting->Reachable && !heldBefore))
                host.Mac = MacTextOf(*sighting);
            else
                host.Confirming = sighting->Confirming;
        }
        return host;
    }
    host.Mac = MacTextOf(m_drive.Os, address);
    host.Gone = m_drive.Sink.Gone();
    host.Answered = !host.Gone;
    return host;
}

void ScanRun::Await(const FoundHost& host, double echoSentMs)
{
    m_awaited.push_back({host, echoSentMs});
}

std::vector<FoundHost> ScanRun::Confirmations()
{
    std::vector<FoundHost> confirmed;
    for (auto it = m_awaited.begin(); it != m_awaited.end();) {
        const auto sighting = SightingOf(m_drive.Os, it->Host.Address, m_startedMs);
        if (sighting && sighting->Confirmed) {
            FoundHost host = it->Host;
            host.Mac = MacTextOf(*sighting);
            host.Echo = false;
            confirmed.push_back(host);
        } else if (sighting && sighting->Confirming
                   && m_drive.Os.MonotonicMs() - it->EchoSentMs < ReconfirmMs) {
            ++it;
            continue;
        }
        it = m_awaited.erase(it);
    }
    return confirmed;
}

void ScanRun::Found(const FoundHost& host)
{
    m_result.Hosts.push_back(host);
    m_drive.Sink.Found(host);
}

void ScanRun::End(bool stopped)
{
    m_result.Stopped = stopped;
    m_result.Ended = m_drive.Os.Now();
    m_drive.Sink.Ended(m_result);
}

}  // namespace scan
