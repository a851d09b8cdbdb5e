/*
 * Cuts a UTF-16 name to at most maxUnits units, ending in "…" when anything was cut.
 */
#include "namerules/ShortName.h"

namespace namerules {

std::u16string ShortName(std::u16string_view name, std::size_t maxUnits)
{
    if (name.size() <= maxUnits)
        return std::u16string(name);
    std::size_t cut = maxUnits - 1;
    // With maxUnits 5, four units would be kept, but only three when the fourth is a high
    // surrogate, so no pair is split.
    if (cut > 0 && name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF)
        --cut;
    return std::u16string(name.substr(0, cut)) + u'\u2026';
}

}  // namespace namerules
