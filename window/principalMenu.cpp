// The result lists' context menu: "Nombre propio…" gives a row's device a name of the user's own, kept by its MAC in
// the memory of known devices and shown first on the row's hover; "Equipos conocidos…" opens the window of every
// device the memory knows. Nothing of the window's own controls, texts or report changes: the lists keep the names
// the network gave.
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>

#include "scan/MemoryVisit.h"
#include "window/DeviceBook.h"
#include "window/KnownDevicesWindow.h"
#include "window/OwnName.h"
#include "window/OwnNameDialog.h"
#include "window/principal.h"

namespace {

const QString MessageTitle = QStringLiteral("   Vindra");

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void principal::WireRowMenu()
{
    // The mouse's menu comes to a list's viewport, the keyboard's to the list that has the focus.
    for (QListWidget* list : {ListMACH, ListIP, ListMAC})
        list->installEventFilter(this);
}

bool principal::ShowRowMenu(QListWidget* list, QContextMenuEvent* event)
{
    event->accept();
    // A desktop that sends both a key and the menu it asks for gets one menu.
    if (m_closed || QApplication::activePopupWidget())
        return true;
    int row = -1;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        row = list->indexAt(event->pos()).row();
    } else if (list->currentItem() && list->currentItem()->isSelected()) {
        row = list->currentRow();
        // Under the row the keys chose, where the eye already is.
        at = list->viewport()->mapToGlobal(list->visualItemRect(list->currentItem()).bottomLeft());
    } else {
        at = list->mapToGlobal(list->rect().center());
    }
    if (row >= ListMAC->count())
        row = -1;

    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (row >= 0) {
        QAction* name = menu->addAction(QStringLiteral("Nombre propio…"), this, [this, row] { NameDevice(row); });
        // The memory keeps own names by MAC: a host listed without one has none to give.
        name->setEnabled(!scan::MacKey(ListMAC->item(row)->text()).empty());
    }
    menu->addAction(QStringLiteral("Equipos conocidos…"), this, &principal::ShowKnownDevices);
    menu->popup(at);
    return true;
}

void principal::NameDevice(int row)
{
    if (m_closed || row < 0 || row >= ListMACH->count() || row >= ListIP->count() || row >= ListMAC->count())
        return;
    const std::string mac = scan::MacKey(ListMAC->item(row)->text());
    if (mac.empty())
        return;
    const DeviceBook book(m_os, KnownDevicesBusyWaitMs);
    if (!book.Kept()) {
        m_os.ShowMessage(this, DeviceBook::NoMemoryKept() + QStringLiteral(" Sin ella no se guardan nombres propios."),
                         MessageTitle);
        return;
    }
    // The name it has now, from the memory itself: a row's own copy may be older, and an empty line would clear it.
    const known::Read<std::string> ownName = book.OwnNameOf(mac);
    if (!ownName.Value) {
        m_os.ShowMessage(this, QStringLiteral("No se puede poner un nombre propio ahora. ") + DeviceBook::Trouble(ownName),
                         MessageTitle);
        return;
    }
    if (ownName.MovedAside)
        m_os.ShowMessage(this, DeviceBook::Trouble(ownName), MessageTitle);

    const QString device = QStringLiteral("%1 (%2, %3)").arg(ListMACH->item(row)->text(), ListIP->item(row)->text(),
                                                            ListMAC->item(row)->text());
    auto* dialog = new OwnNameDialog(device, FromUtf8(*ownName.Value), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, mac] {
        const QString chosen = dialog->OwnName();
        const known::Visit kept = DeviceBook(m_os, KnownDevicesBusyWaitMs).SetOwnName(mac, chosen.toStdString());
        if (kept.Error != known::StoreError::None) {
            m_os.ShowMessage(this, QStringLiteral("No se guardó el nombre propio. ") + DeviceBook::Trouble(kept),
                             MessageTitle);
            return;
        }
        // Kept, but in a new memory: the user learns that the old one was put aside.
        if (kept.MovedAside)
            m_os.ShowMessage(this, DeviceBook::Trouble(kept), MessageTitle);
        OwnNameKept(mac, chosen);
        if (KnownDevices)
            KnownDevices->OwnNameSet(mac, chosen.toStdString());
    });
    // Modal to this window only, and without a nested event loop: a scan goes on in its pauses meanwhile.
    dialog->open();
}

void principal::OwnNameKept(const std::string& mac, const QString& ownName)
{
    if (m_closed)
        return;
    for (int row = 0; row < ListMACH->count() && row < ListMAC->count(); ++row)
        if (scan::MacKey(ListMAC->item(row)->text()) == mac)
            ListMACH->item(row)->setData(OwnNameRole, ownName);
}

void principal::ShowKnownDevices()
{
    if (m_closed)
        return;
    if (!KnownDevices) {
        KnownDevices = new KnownDevicesWindow(m_os, Makers(), KnownDevicesBusyWaitMs, this);
        connect(KnownDevices, &KnownDevicesWindow::OwnNameChanged, this,
                [this](const std::string& mac, const std::string& ownName) { OwnNameKept(mac, FromUtf8(ownName)); });
        connect(KnownDevices, &KnownDevicesWindow::DevicesForgotten, this,
                [this](const std::vector<std::string>& macs) {
                    for (const std::string& mac : macs)
                        OwnNameKept(mac, QString());
                });
    }
    KnownDevices->Open(m_lastNetwork);
}
