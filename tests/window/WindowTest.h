// The one window fixture of the window and display tests: a window on the scripted platform whose probes answer at
// once, so the fake clock moves only in the pauses.
#pragma once

#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "lnrc/lnrc.h"
#include "platform/fake/FakePlatform.h"
#include "window/principal.h"

class WindowTest : public ::testing::Test {
public:
    // With probes that take no time, the sweep's pause before host n spans [50 n, 50 n + 50) after a press at
    // start; the neighbourhood scan's pause after resolving name i spans [50 + 200 i, 250 + 200 i).
    static double InSweepPause(int host, double start = 0) { return start + 50.0 * host + 10; }
    static double InNamePause(int name, double start = 0) { return start + 50 + 200.0 * name + 10; }

protected:
    // The scan tests only watch the result display's timer; the display tests let it tick.
    enum class Display { Watched, Ticking };

    explicit WindowTest(Display display = Display::Watched)
    {
        lnrc::ScanStarted = {};
        lnrc::ScanEnded = {};
        lnrc::StopRequested = false;
        lnrc::Closing = false;
        os.SilentEcho.CostMs = 0;
        os.Env["COMPUTERNAME"] = "scanner";
        os.ForwardNames["scanner"] = {192, 168, 1, 7};
        window = std::make_unique<principal>(os);
        if (display == Display::Watched)
            window->TimerShow->SetHandler(nullptr);
        for (auto [list, name] : {std::pair{window->ListMACH, "MACH"}, {window->ListIP, "IP"},
                                  {window->ListMAC, "MAC"}, {window->ListPC, "PC"}})
            WatchWrites(list, name);
    }

    ~WindowTest() override { lnrc::Closing = false; }

    // A host that answers the echo and has a MAC address; its probes take no time.
    void Host(const std::string& dotted, std::vector<std::uint8_t> mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E},
              const std::string& reverseName = {})
    {
        os.AddHost(dotted, std::move(mac), reverseName);
        os.Echoes[dotted].CostMs = 0;
    }
    // A host that answers the echo but whose MAC address cannot be found.
    void EchoOnly(const std::string& dotted)
    {
        os.Echoes[dotted] = {};
        os.Echoes[dotted].CostMs = 0;
    }

    void ChooseSweep() { window->opc_ap->setChecked(true); }

    // One host's three rows, as a scan adds them.
    void AddRow(const QString& name, const QString& ip, const QString& mac)
    {
        window->ListMACH->addItem(name);
        window->ListIP->addItem(ip);
        window->ListMAC->addItem(mac);
    }

    // Presses the scan button as the user does.
    void Press() { window->cmdMac->click(); }
    // Presses it at a moment of the fake clock, which comes during some pause.
    void PressAt(double ms)
    {
        os.At(ms, [this] { Press(); });
    }

    bool ShowsSearchFace() const { return window->cmdMac->icon().cacheKey() == window->bbuscaPicture.cacheKey(); }
    bool ShowsStopFace() const { return window->cmdMac->icon().cacheKey() == window->bparaPicture.cacheKey(); }

    static std::vector<std::string> Rows(const QListWidget* list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list->count(); ++i)
            rows.push_back(list->item(i)->text().toStdString());
        return rows;
    }

    std::vector<std::string> Echoes() const
    {
        std::vector<std::string> out;
        for (const auto& call : os.CallsStartingWith("echo "))
            out.push_back(call.substr(5));
        return out;
    }

    static std::vector<std::string> Range(const std::string& prefix, int first, int last)
    {
        std::vector<std::string> out;
        for (int i = first; i <= last; ++i)
            out.push_back(prefix + std::to_string(i));
        return out;
    }

    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
    {
        std::vector<std::string> out;
        for (const auto& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    }

    platform::FakePlatform os;
    std::unique_ptr<principal> window;
    std::vector<std::string> writes;  // "IP 192.168.1.1", "MAC ...", in the order the rows were added
    std::vector<int> writeWaits;      // how often events had been handled when each of those rows came

private:
    void WatchWrites(QListWidget* list, const std::string& name)
    {
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                         [this, list, name](const QModelIndex&, int first, int last) {
                             for (int row = first; row <= last; ++row) {
                                 writeWaits.push_back(os.WaitCount);
                                 writes.push_back(name + " " +
                                                  list->model()->index(row, 0).data().toString().toStdString());
                             }
                         });
    }
};
