// Whether two shown names read alike: Unicode's skeletons (UTS #39), made from the confusables table.
#pragma once

#include <string>
#include <string_view>

namespace namerules {

// The name decomposed (NFD), each confusable character replaced by its prototype, decomposed again: two names read
// alike when their skeletons are equal ("аlpha-ws" with a Cyrillic "а" and "alpha-ws", "rnail" and "mail").
std::u16string NameSkeleton(std::u16string_view name);

}  // namespace namerules
