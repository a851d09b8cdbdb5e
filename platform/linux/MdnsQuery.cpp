// TODO(names): mDNS A query.
#include "platform/linux/MdnsQuery.h"

namespace platform::sys {

std::optional<std::vector<std::uint8_t>> MdnsResolveAddress(const std::string&, int) { return std::nullopt; }
std::string MdnsReverseName(std::uint32_t, int) { return {}; }

}  // namespace platform::sys
