// The desktop's services: the program associated with a file, and a modal information box.
#pragma once

#include <QString>

class QWidget;

namespace platform::qt {

void OpenWithAssociatedProgram(const QString& path, const QString& workingFolder);
void ShowInformation(QWidget* parent, const QString& text, const QString& title);

}  // namespace platform::qt
