// Whether two shown names read alike: Unicode's skeletons (UTS #39), made from the confusables table.
#pragma once

#include <string>
#include <string_view>

namespace namerules {

// The name decomposed (NFD), each confusable character replaced by its prototype, decomposed again, and every run
// of blanks (White_Space, the fillers, BlankSign, which the list draws for one) one plain space, none at the ends:
// two names read alike when their skeletons are equal ("аlpha-ws" with a Cyrillic "а" and "alpha-ws", "rnail" and
// "mail", "alpha-ws" and "alpha-ws" with a no-break space after it).
std::u16string NameSkeleton(std::u16string_view name);

}  // namespace namerules
