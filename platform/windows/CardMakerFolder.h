// Where the files that travel with the program are on Windows: beside the executable.
#pragma once

#include <QString>

namespace platform::win {

// name in the program's folder, with one separator between them (a drive's root folder ends in one already).
QString BesideProgram(const QString& programFolder, const QString& name);

// Windows keeps no copy of the registry: the program brings Debian's ieee-data files along, in the folder
// ieee-data beside the executable (the installers, the MSI and the zip all put them there).
QString CardMakerFolderIn(const QString& programFolder);

}  // namespace platform::win
