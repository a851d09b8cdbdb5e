// The scan button: start and stop presses, and the window's side of the two scans the engine (scan/) runs: their
// list writes, label texts and repaints, the stop path and the end.
#include "window/principal.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "lnrc/lnrc.h"
#include "scan/Neighbourhood.h"
#include "scan/Pace.h"
#include "scan/ScanSink.h"
#include "scan/Sweep.h"
#include "window/ServerRows.h"

namespace {

// The neighbourhood's names live in the hidden list, where a nested scan clears and refills them.
class HiddenNames : public scan::NameList {
public:
    explicit HiddenNames(QListWidget& list) : m_list(list) {}
    void Append(const modServer::ServerRow& row) override { m_list.addItem(RowItem(row)); }
    int Count() const override { return m_list.count(); }
    modServer::ServerRow At(int row) const override { return RowOf(*m_list.item(row)); }

private:
    QListWidget& m_list;
};

}  // namespace

class principal::ScanView : public scan::ScanSink {
public:
    ScanView(principal& window, scan::ScanMode mode) : w(window), m_mode(mode) {}

    bool Gone() override { return w.m_closed; }

    void Walking(const QString& local) override
    {
        w.lblIP->setText(local);
        w.lblIP->show();
    }

    void Probing(const QString& address, int, int) override
    {
        // The neighbourhood scan shows no address and forces no repaint.
        if (m_mode != scan::ScanMode::Sweep)
            return;
        w.lblIP->setText(address);
        // At once, as no paint event is handled until the next pause; the label is all that changed, and painting
        // the whole window 255 times a sweep was a quarter of the sweep's own CPU.
        w.lblIP->repaint();
    }

    // A host's three rows come one after another; the lists show only hosts that answered the echo.
    void Found(const scan::FoundHost& host) override
    {
        if (!host.Echo) {
            m_rows.push_back({w.m_clearings, -1});
            return;
        }
        m_rows.push_back({w.m_clearings, w.ListIP->count()});
        if (m_mode == scan::ScanMode::Sweep) {
            w.ListIP->addItem(host.Address);
            w.ListMAC->addItem(host.Mac);
            w.AddNameRow(host.Name, host.Source);
            // At once, as no paint event is handled until the next pause: the three lists are what changed. Each
            // list drawn again by a repaint of the whole window after its own doubled the cost of every row found.
            w.ListIP->repaint();
            w.ListMAC->repaint();
            w.ListMACH->repaint();
        } else {
            w.AddNameRow(host.Name, host.Source);
            w.ListIP->addItem(host.Address);
            w.ListMAC->addItem(host.Mac);
        }
    }

    void EchoRefused() override { w.TellOfEchoRefusal(); }

    void Ended(const scan::ScanResult& result) override
    {
        if (result.Stopped) {
            w.StopPath();
        } else {
            lnrc::ScanEnded = w.m_os.Now();
            if (m_mode == scan::ScanMode::Sweep)
                w.lblIP->hide();
            w.TimerShow->SetEnabled(true);
        }
        w.RememberScan(result, m_rows);
    }

private:
    principal& w;
    const scan::ScanMode m_mode;
    std::vector<ListedRow> m_rows;  // one per host the run found
};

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
    ++m_clearings;
    ListPC->clear();
    ListMACH->clear();
    ListIP->clear();
    ListMAC->clear();
    lnrc::StopRequested = false;
    SetFace(bparaPicture);
    lnrc::Pause(m_os, scan::StartPauseMs);
    if (m_closed)
        return;
    repaint();

    if (opc_pc->isChecked()) {
        ScanView view(*this, scan::ScanMode::Neighbourhood);
        HiddenNames names(*ListPC);
        scan::Neighbourhood({m_os, view, lnrc::StopRequested, EchoReply}, names);
    } else if (opc_ap->isChecked()) {
        ScanView view(*this, scan::ScanMode::Sweep);
        scan::Sweep({m_os, view, lnrc::StopRequested, EchoReply});
    }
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
    return scan::SweepPrefix(local);
}

void principal::StopPath()
{
    lblIP->hide();
    lnrc::StopRequested = true;
    SetFace(bbuscaPicture);
    cmdCopiar->setEnabled(ListIP->count() > 0);
    lnrc::ScanEnded = m_os.Now();
    TimerShow->SetEnabled(true);
}

// All the user would see is "No he podido analizar la red !": the engine tells once a scan that no echo can be sent,
// and the user hears why; the log once a run.
void principal::TellOfEchoRefusal()
{
    if (!m_echoRefusalLogged) {
        m_echoRefusalLogged = true;
        m_os.LogError(m_os.LogCause(platform::AdviceTopic::EchoRefused));
    }
    m_os.ShowMessage(this,
                     QStringLiteral("No tengo permiso para enviar ecos ICMP: ningún equipo podrá contestar.\r\n\r\n") +
                         m_os.Advice(platform::AdviceTopic::EchoRefused),
                     QStringLiteral("   Vindra"));
}
