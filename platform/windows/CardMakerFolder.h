// Where the IEEE registry files that name a card's maker are on Windows.
#pragma once

#include <QString>

namespace platform::win {

// Windows keeps no copy of the registry: the program brings Debian's ieee-data files along, in the folder
// ieee-data beside the executable (the installers, the MSI and the zip all put them there).
QString CardMakerFolderIn(const QString& programFolder);

}  // namespace platform::win
