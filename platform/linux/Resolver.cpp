// TODO(core): getaddrinfo / getnameinfo.
#include "platform/linux/Resolver.h"

namespace platform::sys {

bool LocalHostName(std::string&) { return false; }
std::optional<std::vector<std::uint8_t>> ResolveFirstIPv4(const std::string&) { return std::nullopt; }
std::string SystemReverseName(std::uint32_t) { return {}; }

}  // namespace platform::sys
