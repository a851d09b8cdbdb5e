// Where the program keeps its own data on Windows (the memory of known devices, its windows' settings): an installed
// copy in the user's local application data, the portable copy beside itself, so that deleting its folder leaves
// nothing of it on the PC, and never in the registry.
#pragma once

#include <optional>

#include <QString>

namespace platform::win {

// The file the portable zip carries beside vindra.exe: a copy with it is the portable one. The installers and the
// MSI never put it there.
inline const QString PortableMarker = QStringLiteral("portable.txt");
// The portable copy's data folder, beside vindra.exe.
inline const QString PortableDataName = QStringLiteral("datos");

// The data folder: the portable copy's beside the program when it can be written, else none (a read-only stick, a
// folder the user may not write: no memory rather than one in the profile); an installed copy's under the user's
// local application data; none where Windows names no such folder.
QString DataFolderFor(const QString& programFolder, bool portable, bool portableFolderWritable,
                      const std::optional<QString>& localAppData);

// Whether files can be made in folder, which is made if it is missing: tried, as Windows' access rules, a read-only
// medium and a full disk all say no alike. Nothing is left behind but the folder.
bool CanWriteIn(const QString& folder);

}  // namespace platform::win
