// The program's one window: the result columns, the scan button and its two scan modes, the display after a scan,
// the report and the help launcher.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QDialog>
#include <QIcon>
#include <QMargins>

#include "known/KnownDevices.h"
#include "known/Remember.h"
#include "platform/Platform.h"
#include "probes/modIP.h"
#include "scan/ScanResult.h"
#include "window/ListedRow.h"

class CardMakers;
class KnownDevicesWindow;
class QContextMenuEvent;
class QFrame;
class QHelpEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class principal : public QDialog {
    Q_OBJECT

public:
    explicit principal(platform::Platform& os, QWidget* parent = nullptr);
    ~principal() override;

    // Event handlers, public so tests can raise them as the toolkit would.
    void Form_Load();
    void cmdMac_Click();
    void ListIP_Click();
    void ListMAC_Click();
    void ListMACH_Click();
    void TimerShow_Timer();
    void cmdCopiar_Click();
    void Command1_Click();

    // The sweep's prefix: the local address up to and including its last ".", or empty when it has none.
    static QString SweepPrefix(const QString& local);

    // Controls, named as in the form.
    QListWidget* ListMAC = nullptr;
    QListWidget* ListMACH = nullptr;
    QListWidget* ListIP = nullptr;
    QListWidget* ListPC = nullptr;
    QPushButton* cmdCopiar = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdMac = nullptr;
    QFrame* Frame1 = nullptr;
    QRadioButton* opc_ap = nullptr;
    QRadioButton* opc_pc = nullptr;
    QWidget* Line1 = nullptr;
    QWidget* Line2 = nullptr;
    QWidget* Line3 = nullptr;
    QWidget* Line4 = nullptr;
    QLabel* bpara = nullptr;
    QLabel* bbusca = nullptr;
    QLabel* lblIP = nullptr;
    QLabel* hPc = nullptr;
    QLabel* hIp = nullptr;
    QLabel* hMac = nullptr;
    QLabel* xheader = nullptr;
    QLabel* Label2 = nullptr;
    std::unique_ptr<platform::Ticker> TimerShow;

    // The pictures the two hidden images hold; the scan button shows one of them, and that face is the scan state.
    QIcon bbuscaPicture;
    QIcon bparaPicture;

    int TickCount = 0;
    modIP::EchoReply EchoReply{};

    // The hover text of a result row (what its tooltip shows); empty for a row that is not there.
    QString RowDetailsOf(int row);
    // The scan button's hover text: the range and adapter a sweep would walk; empty during a scan or when the
    // neighbourhood mode is chosen.
    QString SweepTip();
    // The hovers of the report and help buttons, which say what their pictures stand for.
    static inline const QString ReportButtonTip = QStringLiteral("Escribe la lista en el reporte ip_macs.txt y lo abre");
    static inline const QString HelpButtonTip = QStringLiteral("Abre la ayuda (F1)");
    // The largest the memory of known devices may grow; past it a scan is not remembered.
    std::int64_t KnownDevicesMaxBytes = known::KnownDevices::DefaultMaxBytes;
    // How long a visit to the memory (a scan's, the own-name dialog's, the known-devices window's) waits for another
    // program writing it.
    int KnownDevicesBusyWaitMs = known::KnownDevices::BusyWaitMs;

    // The lists' context menu (principalMenu.cpp). "Nombre propio…" for a row: the dialog that gives its device an
    // own name, kept by its MAC in the memory of known devices.
    void NameDevice(int row);
    // "Equipos conocidos…": the window of every device the memory knows, made at its first opening.
    void ShowKnownDevices();
    KnownDevicesWindow* KnownDevices = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();                      // principalForm.cpp: controls, geometry, pictures
    bool ShowsSearchFace() const;          // principalScan.cpp
    void SetFace(const QIcon& picture);    // principalScan.cpp
    void DescribeControls();               // principalAccessible.cpp: names, descriptions, hovers, F1
    void DescribeFace();                   // principalAccessible.cpp: the scan button's name follows its face
    // The window's side of one scan run of the engine (scan/): its list writes, label texts, repaints and end.
    class ScanView;                        // principalScan.cpp
    void StopPath();                       // principalScan.cpp
    void AddNameRow(const QString& name, platform::NameSource source);  // principalRows.cpp
    void KeepListsInStep();                // principalRows.cpp
    void ScrollListsTo(int topRow);        // principalRows.cpp
    bool ShowRowDetails(QListWidget* list, QHelpEvent* event);  // principalRows.cpp
    bool ShowSweepTip(QHelpEvent* event);  // principalSweepTip.cpp
    const CardMakers* Makers();            // principalRows.cpp: null without the registry files
    bool PressOnKey(QPushButton* button, QKeyEvent* event);  // principal.cpp
    void CentreOnScreen();                 // principalPlacement.cpp
    void CentreAgainWithFrame();           // principalPlacement.cpp
    void TellOfEchoRefusal();              // principalScan.cpp
    // principalMemory.cpp: after a scan ends, either way; rows holds where each host the run found was listed.
    void RememberScan(const scan::ScanResult& result, const std::vector<ListedRow>& rows);
    void ShowMemories(const known::Remembered& remembered, const std::vector<ListedRow>& rows);
    void WireRowMenu();                    // principalMenu.cpp
    bool ShowRowMenu(QListWidget* list, QContextMenuEvent* event);  // principalMenu.cpp
    // principalMenu.cpp: the hover's own name of every row of that MAC, and the known-devices window's row.
    void OwnNameKept(const std::string& mac, const QString& ownName);

    platform::Platform& m_os;
    bool m_closed = false;       // set once the window is closing: a suspended scan must touch nothing more
    bool m_tickBusy = false;     // a tick is waiting in a message box or a press from code
    std::unique_ptr<CardMakers> m_makers;  // loaded at the first hover over a row
    bool m_makersRead = false;
    bool m_placed = false;       // centred with the frame the window manager gave
    std::optional<QMargins> m_centredWith;  // the frame margins of the last centring
    bool m_echoRefusalLogged = false;  // the cause is in the log already
    int m_clearings = 0;               // how often a start press has cleared the lists
    // The scan button's hover while the pointer stays on it: toolkits send a tooltip event at every move, and each
    // would ask the resolver again. Empty until the first one; emptied when the pointer leaves, a scan starts or
    // the mode changes.
    QString m_sweepTip;
    // The network the last scan walked, which the known-devices window shows first; none before a scan is kept.
    std::optional<known::Network> m_lastNetwork;
};
