// QDesktopServices hands the file to xdg-open, which picks the user's associated program.
#include "platform/qt/Desktop.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace platform::qt {

void OpenWithAssociatedProgram(const QString& path, const QString&)
{
    // The working folder only mattered to the launcher of old; xdg-open ignores it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ShowInformation(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace platform::qt
