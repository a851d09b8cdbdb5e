// The window's life: building it, wiring its events to their handlers, the list rows kept in step, and closing.
#include "window/principal.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "lnrc/lnrc.h"

principal::principal(platform::Platform& os, QWidget* parent) : QDialog(parent), m_os(os)
{
    BuildForm();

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

    Form_Load();
}

principal::~principal() = default;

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
    QDialog::closeEvent(event);
}

void principal::keyPressEvent(QKeyEvent* event)
{
    // Escape would only hide the dialog and leave the program running unseen; the close box ends it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
