// Windows' own save dialog (the common dialog of comdlg32), as every Windows program shows it.
#pragma once

#include <QString>

class QWidget;

namespace platform::win {

// The file chosen, suggested first (a folder and a name); empty when the user cancels or the dialog fails. The
// dialog asks before it replaces a file.
QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& suggested, const QString& filter);

}  // namespace platform::win
