// TODO(names): mDNS PTR then NBSTAT within 250 ms.
#include "platform/linux/LinkNames.h"

namespace platform::sys {

std::string LinkLocalReverseName(std::uint32_t) { return {}; }

}  // namespace platform::sys
