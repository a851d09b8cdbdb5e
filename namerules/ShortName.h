// A shown name cut to fit a line that must stay short, such as a hover's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace namerules {

// name as it is when it has at most maxUnits UTF-16 units (maxUnits at least 2); otherwise its beginning and "…",
// maxUnits units in all, never ending in half a surrogate pair.
std::u16string ShortName(std::u16string_view name, std::size_t maxUnits);

}  // namespace namerules
