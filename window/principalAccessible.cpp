// What the controls say of themselves where their faces say nothing: to a screen reader, which reads a picture
// button or a list of names as "button" and "list" alone, and on the hover of the report and help buttons, whose
// icons are all a newcomer has. F1 opens the help as its button does. Nothing of it shows on the window itself.
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include "window/principal.h"

namespace {

const QString SearchName = QStringLiteral("Buscar");
const QString SearchDescription = QStringLiteral("Empieza la búsqueda en el modo elegido");
const QString StopName = QStringLiteral("Parar");
const QString StopDescription = QStringLiteral("Para la búsqueda en curso");

}  // namespace

void principal::DescribeControls()
{
    cmdCopiar->setAccessibleName(QStringLiteral("Reporte"));
    cmdCopiar->setAccessibleDescription(ReportButtonTip);
    cmdCopiar->setToolTip(ReportButtonTip);
    Command1->setAccessibleName(QStringLiteral("Ayuda"));
    Command1->setAccessibleDescription(HelpButtonTip);
    Command1->setToolTip(HelpButtonTip);

    // Each list by its column's caption, as a sighted user tells them apart.
    for (auto [list, caption] : {std::pair{ListMACH, hPc}, {ListIP, hIp}, {ListMAC, hMac}})
        list->setAccessibleName(caption->text().trimmed());
    Frame1->setAccessibleName(QStringLiteral("Modo de búsqueda"));
    ListPC->setAccessibleName(QStringLiteral("Nombres del vecindario"));

    // The drawn parts of the form: named for what they are, so a reader walking the window meets no nameless part.
    findChild<QLabel*>(QStringLiteral("fondo"))->setAccessibleName(QStringLiteral("Fondo"));
    Label2->setAccessibleName(QStringLiteral("Panel de la lista"));
    xheader->setAccessibleName(QStringLiteral("Cabecera de las columnas"));
    for (QWidget* line : {Line1, Line2, Line3, Line4})
        line->setAccessibleName(QStringLiteral("Borde del modo de búsqueda"));
    bbusca->setAccessibleName(SearchName);
    bpara->setAccessibleName(StopName);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &principal::Command1_Click);
}

// The scan button's name is its face's meaning: what a press would do now.
void principal::DescribeFace()
{
    const bool search = ShowsSearchFace();
    cmdMac->setAccessibleName(search ? SearchName : StopName);
    cmdMac->setAccessibleDescription(search ? SearchDescription : StopDescription);
}
