/*
 * Matches the memory's answers to hosts by index, keeping only rows written since the latest
 * clearing and still inside the list.
 */
#include "window/ListedRow.h"

std::vector<std::pair<int, std::size_t>> RowsToMark(std::size_t memories, const std::vector<ListedRow>& hosts,
                                                    int clearing, int rowCount)
{
    std::vector<std::pair<int, std::size_t>> marks;
    // Counts differ, so no index pairs answer with host.
    if (memories != hosts.size())
        return marks;
    for (std::size_t k = 0; k < hosts.size(); ++k)
        if (hosts[k].Row >= 0 && hosts[k].Clearing == clearing && hosts[k].Row < rowCount)
            marks.emplace_back(hosts[k].Row, k);
    return marks;
}
