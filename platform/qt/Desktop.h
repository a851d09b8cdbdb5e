// The desktop's services as Qt offers them on every OS: the program associated with a file, and a modal information box.
#pragma once

#include <QString>

class QWidget;

namespace platform::qt {

// False when Qt found no way to hand the file over.
bool OpenWithDesktopServices(const QString& path);
void ShowInformation(QWidget* parent, const QString& text, const QString& title);

}  // namespace platform::qt
