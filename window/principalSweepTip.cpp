// The scan button's hover while the sweep is chosen: which network a press would walk, so a desktop with a virtual
// switch or a VPN beside the LAN shows before the minute-long sweep whether it is the LAN the user means.
#include "window/principal.h"

#include <QHelpEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>

#include "probes/modIP.h"
#include "scan/Sweep.h"

QString principal::SweepTip()
{
    // During a scan the button stops it, and the neighbourhood mode walks no range.
    if (!ShowsSearchFace() || !opc_ap->isChecked())
        return {};
    // The same lookup the sweep starts with, so the hover names what a press would walk.
    const QString local = scan::SweepStartAddress(m_os);
    if (local.isEmpty())
        return QStringLiteral("No hay ninguna red que recorrer: este equipo no tiene dirección IPv4 en una red.");
    const QString prefix = scan::SweepPrefix(local);
    QString tip = QStringLiteral("Recorre ") + prefix + QStringLiteral("1 \u2013 ") + prefix + QStringLiteral("255");
    const QString adapter = modIP::AdapterLabel(m_os, local);
    if (!adapter.isEmpty())
        tip += QStringLiteral(" (%1)").arg(adapter);
    return tip;
}

bool principal::ShowSweepTip(QHelpEvent* event)
{
    // A scan may have begun, or the mode changed, since the text was worked out.
    if (!ShowsSearchFace() || !opc_ap->isChecked())
        m_sweepTip.clear();
    else if (m_sweepTip.isEmpty())
        m_sweepTip = SweepTip();
    const QString tip = m_sweepTip;
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, cmdMac);
    return true;
}
