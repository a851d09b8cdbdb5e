/*
 * Runs Qt's modal file dialog in save mode and gives back the first chosen path, or an empty
 * string on cancel; the suggested name's extension becomes the default suffix.
 */
#include "platform/linux/SaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace platform::sys {

QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)
{
    QFileDialog dialog(parent, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(suggested).suffix());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace platform::sys
