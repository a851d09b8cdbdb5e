// One scan as one JSON document, for scripts and for the program --al-cambiar runs.
#pragma once

#include <QByteArray>
#include <QJsonObject>

#include "outputs/ScanDocument.h"

namespace outputs {

// UTF-8 without a byte order mark (RFC 8259), indented. Every control character in a text is escaped as \uXXXX,
// the C1 controls, DEL and the line and paragraph separators too, so no name from the network breaks a line of a
// reader that splits on them; characters beyond the Basic Multilingual Plane are written as themselves.
QByteArray JsonBytes(const ScanDocument& scan);

// One change as `cambios.lista` holds it.
QJsonObject ChangeObject(const ChangeRow& change);
// Qt's JSON text with the controls it leaves as themselves escaped.
QByteArray EscapedJson(const QByteArray& json);

}  // namespace outputs
