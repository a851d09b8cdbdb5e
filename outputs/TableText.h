// The devices as an aligned table for a terminal: what the command line prints when no output file is named.
#pragma once

#include <vector>

#include <QString>

#include "outputs/DeviceRow.h"

namespace outputs {

// A header line, then one line per device: name (with the own name after it, «between angle quotes», where there is
// one), address, MAC, whether it answered the echo (sí, no), card maker and state, each column as wide as its
// widest cell (a name cut at NameColumns columns, a maker at MakerColumns, ending in "…"), two blanks between them,
// "\n" after every line. Every cell follows the window's rule for names: what would not show as itself shows as
// U+FFFD, so nothing from the network moves the cursor, clears the screen or reorders the line.
QString TableText(const std::vector<DeviceRow>& rows);

// Any table alike: the header line first, each column cut at its limit (0: none).
QString ColumnsText(const std::vector<std::vector<QString>>& lines, const std::vector<int>& limits);

constexpr int NameColumns = 40;
constexpr int MakerColumns = 32;

}  // namespace outputs
