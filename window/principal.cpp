// TODO(window)
#include "window/principal.h"

#include <QCloseEvent>

principal::principal(platform::Platform& os, QWidget* parent) : QDialog(parent), m_os(os) {}
principal::~principal() = default;
void principal::Form_Load() {}
void principal::ListIP_Click() {}
void principal::ListMAC_Click() {}
void principal::ListMACH_Click() {}
void principal::closeEvent(QCloseEvent* event) { m_closed = true; QDialog::closeEvent(event); }
