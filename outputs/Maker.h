// The maker's name and web address, as the footer of a report and the help messages give them.
#pragma once

#include <QString>

namespace maker {

inline const QString Name = QStringLiteral("Quessel");
inline const QString WebAddress = QStringLiteral("www.quessel.example/vindra");

}  // namespace maker
