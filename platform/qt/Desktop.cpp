// The window program's desktop: QDesktopServices hands the file to the desktop's launcher (an OS room with a
// launcher that reports more overrides it) and a modal box shows a message.
#include "platform/qt/Desktop.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace platform::qt {

bool OpenWithDesktopServices(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ShowInformation(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace platform::qt
