// "Equipos conocidos": every device the memory knows on one network, the network the last scan walked unless the user
// chooses another; own names edited in place, a filter over every column, the rows shown exported as CSV, chosen
// devices forgotten. Not modal: the main window goes on scanning beside it. Its size and column widths are kept in
// an INI file in the program's data folder, beside the memory (never in the registry).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include "known/KnownDevices.h"
#include "platform/Platform.h"
#include "window/DeviceBook.h"

class CardMakers;
class ChangesView;
class QTabWidget;
class KnownDevicesModel;
class KnownDevicesProxy;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QTableView;

// The file of the windows' settings in the program's data folder.
inline constexpr const char* SettingsFileName = "vindra.ini";

class KnownDevicesWindow : public QDialog {
    Q_OBJECT

public:
    // makers may be null: no maker is named then.
    // busyWaitMs: how long each visit to the memory waits for another program writing it.
    KnownDevicesWindow(platform::Platform& os, const CardMakers* makers, int busyWaitMs, QWidget* parent = nullptr);
    ~KnownDevicesWindow() override;

    // Shows the window, raised, on network when the memory knows it, else on the most recently scanned one.
    void Open(const std::optional<known::Network>& network);
    // Reads the memory again, on the network shown.
    void Reload();
    // An own name kept by another window.
    void OwnNameSet(const std::string& mac, const std::string& ownName);

    void Export();  // "Exportar…": the rows shown, in their order, as CSV
    void Forget();  // "Olvidar": the chosen devices, after one question
    // The row menu's "Es el mismo equipo que…": the device of row (the model's) joined into another device of the
    // network, after one question; "Separar": the row's device and those joined into it, each its own again.
    void JoinInto(int row, std::int64_t into);
    void Separate(int row);

    QTabWidget* Views = nullptr;      // "Equipos" and "Cambios"
    ChangesView* Changes = nullptr;
    QComboBox* Networks = nullptr;
    QLineEdit* Filter = nullptr;
    QCheckBox* PrivateOnly = nullptr;
    QTableView* Table = nullptr;
    QLabel* Status = nullptr;
    QPushButton* Exportar = nullptr;
    QPushButton* Olvidar = nullptr;
    QPushButton* Cerrar = nullptr;
    KnownDevicesModel* Model = nullptr;
    KnownDevicesProxy* Proxy = nullptr;

signals:
    void OwnNameChanged(const std::string& mac, const std::string& ownName);
    void DevicesForgotten(const std::vector<std::string>& macs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Reads the networks and shows network when the memory knows it, else the most recently scanned one.
    void Load(const std::optional<known::Network>& network);
    void ShowNetwork(int index);
    // Reads the changes kept; those after the last one looked at are counted as new to the user.
    void LoadChanges();
    // The changes on view have been seen: the next opening counts from the latest.
    void ChangesSeen();
    void ShowStatus();
    // The menu of a row (the proxy's; none for -1), at a point of the screen.
    void ShowRowMenu(int row, const QPoint& at);
    bool SaveOwnName(const std::string& mac, const QString& ownName);
    void Tell(const QString& text);
    // Tells what a visit that writes the memory left to say (undone first, when it wrote nothing); false then.
    bool Went(const known::Visit& visit, const QString& undone);
    QString SettingsFile() const;
    void RestoreSettings();
    void SaveSettings();

    platform::Platform& m_os;
    DeviceBook m_book;
    std::vector<known::KnownNetwork> m_networks;
    QString m_trouble;  // why the memory could not be read; empty when it was
    QString m_done;     // what the last export did
    std::int64_t m_seenChange = 0;  // the latest change the user has looked at (kept in the settings)
};
