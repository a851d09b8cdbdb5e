// The window program's desktop: QDesktopServices hands the file to the desktop's launcher (an OS room with a
// launcher that reports more overrides it) and a modal box shows a message.
#include "platform/qt/Desktop.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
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

bool AskYesNo(QWidget* parent, const QString& text, const QString& title, const QString& yes, const QString& no)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // The buttons say what they do, in the program's own words, whatever Qt texts are installed.
    QPushButton* accept = box.addButton(yes, QMessageBox::YesRole);
    box.setEscapeButton(box.addButton(no, QMessageBox::NoRole));
    box.setDefaultButton(accept);
    box.exec();
    return box.clickedButton() == accept;
}

}  // namespace platform::qt
