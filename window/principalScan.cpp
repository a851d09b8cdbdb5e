// The scan button: start and stop presses, the subnet sweep, the neighbourhood scan and the stop path.
#include "window/principal.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "lnrc/lnrc.h"
#include "probes/modIP.h"
#include "probes/modMac.h"
#include "probes/modServer.h"

namespace {
constexpr double StartPauseMs = 50;
constexpr double SweepPauseMs = 50;
constexpr double NamePauseMs = 200;
const QString MacDelimiter = QStringLiteral("-");

// A failed lookup leaves the text empty, and the scans take the empty text as that host's MAC text.
QString MacTextOf(platform::Platform& os, const QString& address)
{
    QString macText;
    modMac::LookupMacAddress(os, address, macText, MacDelimiter);
    return macText;
}
}  // namespace

void principal::cmdMac_Click()
{
    lnrc::ScanStarted = m_os.Now();
    cmdCopiar->setEnabled(false);

    if (!ShowsSearchFace()) {
        // A stop press: the scan suspended beneath it sees the flag after its current host.
        lnrc::StopRequested = true;
        SetFace(bbuscaPicture);
        return;
    }

    m_sweepTip.clear();
    ListPC->clear();
    ListMACH->clear();
    ListIP->clear();
    ListMAC->clear();
    lnrc::StopRequested = false;
    m_echoRefusalTold = false;
    SetFace(bparaPicture);
    lnrc::Pause(m_os, StartPauseMs);
    if (m_closed)
        return;
    repaint();

    if (opc_pc->isChecked())
        NeighbourhoodScan();
    else if (opc_ap->isChecked())
        SubnetSweep();
    // With neither option the stop face stays, so the next press is a stop press.
}

bool principal::ShowsSearchFace() const
{
    // The face is the scan state; the picture's identity tells, not its looks.
    return cmdMac->icon().cacheKey() == bbuscaPicture.cacheKey();
}

void principal::SetFace(const QIcon& picture)
{
    cmdMac->setIcon(picture);
    DescribeFace();
}

QString principal::SweepPrefix(const QString& local)
{
    return local.left(lnrc::FindLast(local, QStringLiteral("."), -1, 0));
}

QString principal::SweepStartAddress()
{
    QString errorText;
    const QString computerName = QString::fromUtf8(m_os.Environment("COMPUTERNAME"));
    return modIP::ResolveHostAddress(m_os, computerName, errorText);
}

void principal::SubnetSweep()
{
    const QString local = SweepStartAddress();
    if (m_closed)
        return;

    // Without a local address there is no subnet: probing the bare texts "1" to "255" would only send
    // echoes to addresses that mean nothing here, so the sweep ends at once with no rows.
    if (local.isEmpty()) {
        lnrc::ScanEnded = m_os.Now();
        lblIP->hide();
        TimerShow->SetEnabled(true);
        return;
    }

    lblIP->setText(local);
    lblIP->show();
    const QString prefix = SweepPrefix(local);

    for (int i = 1; i <= 255; ++i) {
        const QString address = prefix + QString::number(i);
        lblIP->setText(address);
        repaint();  // no paint event is handled until the next pause
        lnrc::Pause(m_os, SweepPauseMs);
        if (m_closed)
            return;

        const HostProbe host = ProbeHost(address);
        if (host.WindowClosed)
            return;
        if (host.Answered && !host.MacText.isEmpty()) {
            ListIP->addItem(address);
            ListMAC->addItem(host.MacText);
            platform::NameSource source = platform::NameSource::None;
            const QString name = modIP::ResolveAddressName(m_os, address, source);
            AddNameRow(name.isEmpty() ? QStringLiteral("Router/AP") : name, source);
            lblIP->repaint();
            ListIP->repaint();
            ListMAC->repaint();
            ListMACH->repaint();
            repaint();
        }

        if (lnrc::StopRequested) {
            StopPath();
            return;
        }
    }

    lnrc::ScanEnded = m_os.Now();
    lblIP->hide();
    TimerShow->SetEnabled(true);
    RememberScan();
}

void principal::NeighbourhoodScan()
{
    modServer::ListNeighbourhood(m_os, *ListPC);
    if (m_closed)
        return;

    // Each run keeps its own end, read once; a scan nested in one of its pauses may have refilled the names.
    const int last = ListPC->count() - 1;
    for (int i = 0; i <= last; ++i) {
        // Rows a nested scan took away are not there to read: the run ends where the names end.
        if (i >= ListPC->count())
            break;
        const QListWidgetItem& row = *ListPC->item(i);
        const QString name = row.text();
        const platform::NameSource source = modServer::NameSourceOf(row, platform::NameSource::DnsSdBrowse);
        // A browsed name is reached through the entry it came from: another host may claim the same text.
        const std::optional<std::uint32_t> entry = modServer::EntryOf(row);
        QString errorText;
        const QString address =
            entry ? modIP::ResolveServerAddress(m_os, *entry) : modIP::ResolveHostAddress(m_os, name, errorText);
        lnrc::Pause(m_os, NamePauseMs);
        if (m_closed)
            return;

        // A name that found no address gets no echo and no row.
        const HostProbe host = ProbeHost(address);
        if (host.WindowClosed)
            return;
        if (host.Answered) {
            AddNameRow(name, source);
            ListIP->addItem(address);
            ListMAC->addItem(host.MacText);
        }

        if (lnrc::StopRequested) {
            StopPath();
            return;
        }
    }

    lnrc::ScanEnded = m_os.Now();
    TimerShow->SetEnabled(true);
    RememberScan();
}

// Checked after each probe: whatever let events through while it ran may have closed the window. The refusal is told
// only after an echo of this host's own: the record still holds what the last echo, maybe a scan ago, left in it.
principal::HostProbe principal::ProbeHost(const QString& address)
{
    HostProbe host;
    if (address.isEmpty()) {
        host.WindowClosed = m_closed;
        return host;
    }
    const bool answered = modIP::EchoHost(m_os, address, EchoReply) == 0;
    TellOfEchoRefusal();
    if (m_closed) {
        host.WindowClosed = true;
        return host;
    }
    if (!answered)
        return host;
    host.MacText = MacTextOf(m_os, address);
    host.WindowClosed = m_closed;
    host.Answered = !m_closed;
    return host;
}

void principal::StopPath()
{
    lblIP->hide();
    lnrc::StopRequested = true;
    SetFace(bbuscaPicture);
    cmdCopiar->setEnabled(ListIP->count() > 0);
    lnrc::ScanEnded = m_os.Now();
    TimerShow->SetEnabled(true);
    RememberScan();
}

// Without an echo socket every host reads silent, and all the user would see is "No he podido analizar la red !".
// The status the echo left says so; the user hears it once a scan, the log once a run.
void principal::TellOfEchoRefusal()
{
    if (m_closed || m_echoRefusalTold || EchoReply.Status != platform::EchoNoPermission)
        return;
    m_echoRefusalTold = true;
    if (!m_echoRefusalLogged) {
        m_echoRefusalLogged = true;
        m_os.LogError(m_os.LogCause(platform::AdviceTopic::EchoRefused));
    }
    m_os.ShowMessage(this,
                     QStringLiteral("No tengo permiso para enviar ecos ICMP: ningún equipo podrá contestar.\r\n\r\n") +
                         m_os.Advice(platform::AdviceTopic::EchoRefused),
                     QStringLiteral("   Vindra"));
}
