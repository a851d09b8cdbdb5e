// "Exportar…" of the known-devices window's views: where to, asked; the file written whole or not at all, as the
// report is (an earlier file at that place stays until the new one is whole); a failure told in a message.
#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "platform/Platform.h"

class QWidget;

// The file written, empty when the user cancelled or it could not be written. bytes is made only once the file is
// chosen.
QString ExportCsv(platform::Platform& os, QWidget* parent, const QString& title, const QString& suggestedName,
                  const std::function<QByteArray()>& bytes);
