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

// The MAC text the neighbour table holds for a present neighbour; empty for none.
QString TableMacTextOf(platform::Platform& os, const QString& address)
{
    const std::uint32_t value = platform::net::InetAddr(address.toStdString());
    if (value == platform::net::InaddrNone)
        return {};
    const auto mac = os.NeighbourMac(value);
    if (!mac)
        return {};
    return modMac::FormatMacAddress(std::vector<std::uint8_t>(mac->begin(), mac->end()), MacDelimiter);
}

}  // namespace

ScanRun::ScanRun(const ScanDrive& drive, ScanMode mode) : m_drive(drive)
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
        // table shows it there without a packet more. An echo that never went out asked nothing, and the table
        // holds only what earlier traffic left.
        if (status != -static_cast<std::int32_t>(platform::EchoNoPermission))
            host.Mac = TableMacTextOf(m_drive.Os, address);
        return host;
    }
    host.Mac = MacTextOf(m_drive.Os, address);
    host.Gone = m_drive.Sink.Gone();
    host.Answered = !host.Gone;
    return host;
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
