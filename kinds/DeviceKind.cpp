/*
 * Picks a device kind by matching each piece of evidence against every row of the kind table and
 * keeping the strongest match; a kind the user set skips the search.
 */
#include "kinds/DeviceKind.h"

#include "kinds/KindTable.h"

namespace kinds {

DeviceKind KindOf(const std::vector<Evidence>& evidence, std::optional<std::string_view> userKind)
{
    if (userKind)
        return {*userKind, std::nullopt};
    int best = 0;
    DeviceKind chosen{Unknown, std::nullopt};
    bool tied = false;
    for (const Evidence& item : evidence) {
        for (const KindRow& row : KindTable()) {
            if (row.Kind != item.Kind || row.Value != item.Value)
                continue;
            if (row.Strength > best) {
                best = row.Strength;
                chosen = {row.Device, item};
                tied = false;
            } else if (row.Strength == best && row.Device != chosen.Kind) {
                tied = true;
            }
        }
    }
    if (tied)
        return {Unknown, std::nullopt};
    return chosen;
}

}  // namespace kinds
