// The report button: writes the three result lists to the report file and opens it, or says where it is.
#include <QDir>
#include <QListWidget>
#include <QLocale>

#include "outputs/ReportFile.h"
#include "outputs/ReportText.h"
#include "window/NameCells.h"
#include "window/principal.h"

namespace {

QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int k = 0; k < list->count(); ++k)
        rows << list->item(k)->text();
    return rows;
}

// A reader of the file can no more see a blank at a name's end than the user in the list: written as the list
// draws it.
QStringList ShownNames(const QListWidget* list)
{
    QStringList names = Rows(list);
    for (QString& name : names)
        name = ShownName(name);
    return names;
}

}  // namespace

void principal::cmdCopiar_Click()
{
    if (ListIP->count() == 0)
        return;
    const QString path = ReportPath(m_os.ReportFolder());
    const QString shownPath = QDir::toNativeSeparators(path);
    const QString text = ReportText(ShownNames(ListMACH), Rows(ListIP), Rows(ListMAC), m_os.Now(), QLocale::system());
    const QString failure = WriteReportFile(path, m_os.TextFileBytes(text));
    if (!failure.isEmpty()) {
        m_os.ShowMessage(this,
                         QStringLiteral("No he podido crear el reporte:\r\n\r\n") + shownPath + QStringLiteral("\r\n\r\n") +
                             QStringLiteral("Motivo: ") + failure,
                         QStringLiteral("   Vindra"));
        return;
    }
    m_os.ShowMessage(this, QStringLiteral("El reporte se ha creado como:\r\n\r\n") + shownPath, QStringLiteral("   Vindra"));
    if (!m_os.OpenDocument(path, m_os.ProgramFolder())) {
        m_os.ShowMessage(this,
                         QStringLiteral("No he podido abrir el reporte con ningún programa. Está en:\r\n\r\n") +
                             shownPath +
                             QStringLiteral("\r\n\r\nÁbralo con cualquier editor de textos. ") +
                             m_os.Advice(platform::AdviceTopic::OpenReport),
                         QStringLiteral("   Vindra"));
    }
}
