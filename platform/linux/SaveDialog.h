// The dialog that chooses a file to save to: Qt's, which takes the desktop's own where its theme offers one.
#pragma once

#include <QString>

class QWidget;

namespace platform::sys {

// The file chosen, suggested first (a folder and a name; a name typed without its extension gets the suggested
// one); empty when the user cancels. The dialog asks before it replaces a file.
QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& suggested, const QString& filter);

}  // namespace platform::sys
