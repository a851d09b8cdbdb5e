// The window's life: building it, wiring its events to their handlers, the list rows kept in step, and closing.
#include "window/principal.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include "lnrc/lnrc.h"
#include "makers/CardMakers.h"
#include "window/KnownDevicesWindow.h"

principal::principal(platform::Platform& os, QWidget* parent) : QDialog(parent), m_os(os)
{
    BuildForm();
    DescribeControls();

    TimerShow = m_os.CreateTicker();
    TimerShow->SetInterval(400);
    TimerShow->SetHandler([this] { TimerShow_Timer(); });
    TimerShow->SetEnabled(false);

    connect(cmdMac, &QPushButton::clicked, this, &principal::cmdMac_Click);
    connect(cmdCopiar, &QPushButton::clicked, this, &principal::cmdCopiar_Click);
    connect(Command1, &QPushButton::clicked, this, &principal::Command1_Click);
    connect(ListIP, &QListWidget::currentRowChanged, this, &principal::ListIP_Click);
    connect(ListMAC, &QListWidget::currentRowChanged, this, &principal::ListMAC_Click);
    connect(ListMACH, &QListWidget::currentRowChanged, this, &principal::ListMACH_Click);
    // The two options form one exclusive group: every change of mode toggles this one.
    connect(opc_ap, &QRadioButton::toggled, this, [this] { m_sweepTip.clear(); });
    KeepListsInStep();
    WireRowMenu();
    for (QPushButton* button : {cmdMac, cmdCopiar, Command1})
        button->installEventFilter(this);

    Form_Load();
}

principal::~principal() = default;

bool principal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        for (QPushButton* button : {cmdMac, cmdCopiar, Command1})
            if (watched == button)
                return PressOnKey(button, static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        CentreAgainWithFrame();
        if (m_placed)
            windowHandle()->removeEventFilter(this);
        return false;
    }
    if (event->type() == QEvent::ToolTip && watched == cmdMac)
        return ShowSweepTip(static_cast<QHelpEvent*>(event));
    if (event->type() == QEvent::Leave && watched == cmdMac)
        m_sweepTip.clear();  // the next hover asks anew: the network may have changed meanwhile
    if (event->type() == QEvent::ToolTip)
        for (QListWidget* list : {ListMACH, ListIP, ListMAC})
            if (watched == list->viewport())
                return ShowRowDetails(list, static_cast<QHelpEvent*>(event));
    if (event->type() == QEvent::ContextMenu)
        for (QListWidget* list : {ListMACH, ListIP, ListMAC})
            if (watched == list->viewport() || watched == list)
                return ShowRowMenu(list, static_cast<QContextMenuEvent*>(event));
    if (event->type() == QEvent::KeyPress)
        for (QListWidget* list : {ListMACH, ListIP, ListMAC})
            if (watched == list) {
                // The menu key and Shift+F10 open the context menu on every desktop: some toolkits send them as
                // keys (Windows' the menu key, X11's Shift+F10), others as a menu already asked for.
                const auto* key = static_cast<QKeyEvent*>(event);
                const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
                if (!menuKey && (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier))
                    break;
                QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint(), key->modifiers());
                return ShowRowMenu(list, &menu);
            }
    return QDialog::eventFilter(watched, event);
}

// The keys press a button that has the focus as they press a Windows button: Space shows it down while held and
// presses it when let go, Enter presses it as it goes down. A held key presses once: a scan runs inside its press,
// so every repeat of a held key would otherwise start another scan nested in the running one.
bool principal::PressOnKey(QPushButton* button, QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->isAutoRepeat() && (enter || event->key() == Qt::Key_Space)) {
        event->accept();
        return true;
    }
    if (!enter)
        return false;  // Space goes on to the button itself, which goes down now and presses when the key comes up
    event->accept();
    button->click();
    return true;
}

// Setting a list to the row it already shows raises no change, so the chain of handlers ends after one pass.
void principal::ListIP_Click()
{
    ListMACH->setCurrentRow(ListIP->currentRow());
    ListMAC->setCurrentRow(ListIP->currentRow());
}

void principal::ListMAC_Click()
{
    ListMACH->setCurrentRow(ListMAC->currentRow());
    ListIP->setCurrentRow(ListMAC->currentRow());
}

void principal::ListMACH_Click()
{
    ListMAC->setCurrentRow(ListMACH->currentRow());
    ListIP->setCurrentRow(ListMACH->currentRow());
}

void principal::closeEvent(QCloseEvent* event)
{
    // A scan suspended in a pause beneath this event must find out that the window is going away.
    m_closed = true;
    lnrc::Closing = true;
    TimerShow->SetEnabled(false);
    // The program ends with its window: no other window of it stays behind.
    if (KnownDevices)
        KnownDevices->close();
    QDialog::closeEvent(event);
}

void principal::keyPressEvent(QKeyEvent* event)
{
    // Escape would only hide the dialog and leave the program running unseen; the close box ends it. Enter that
    // reaches the window came from a list or an option, and the form has no default button for it to press.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
