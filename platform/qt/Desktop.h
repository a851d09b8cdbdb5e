// The desktop's services as Qt offers them on every OS: the program associated with a file, a modal information box
// and a yes-or-no question.
#pragma once

#include <QString>

class QWidget;

namespace platform::qt {

// False when Qt found no way to hand the file over.
bool OpenWithDesktopServices(const QString& path);
void ShowInformation(QWidget* parent, const QString& text, const QString& title);
bool AskYesNo(QWidget* parent, const QString& text, const QString& title, const QString& yes, const QString& no);

}  // namespace platform::qt
