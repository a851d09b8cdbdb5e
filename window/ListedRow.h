// Where the hosts a scan run found were listed, so that what the memory tells of them lands on their own rows.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// A start press clears the lists, and a scan nested in a pause of another makes one: a row written before the last
// clearing is gone, whatever row now has its number.
struct ListedRow {
    int Clearing = 0;  // the clearings of the lists before the row was written
    int Row = -1;      // -1: not listed (present without echo)
};

// The rows still showing what the memory tells of host k, as pairs (row, k): hosts listed since clearing and below
// rowCount. None when the memory did not answer one per host.
std::vector<std::pair<int, std::size_t>> RowsToMark(std::size_t memories, const std::vector<ListedRow>& hosts,
                                                    int clearing, int rowCount);
