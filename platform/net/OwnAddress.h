// Which address a forward lookup gives when the name is this machine's own: the sweep walks that address's /24.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/InterfaceInfo.h"

namespace platform::net {

// True when name is this machine's name own, asked bare or qualified, in any ASCII case.
bool IsOwnName(std::string_view name, std::string_view own);

// The address a lookup answers with (all network order). The resolver's answer stands for any other name. For
// the own name it stands only when it is the address of an up, non-loopback interface; otherwise (loopback, no
// answer, or an address that is not ours, which a hosts file or a DNS server may give) the address of the
// default route's interface, else of the first up, non-loopback interface; nullopt when there is none.
std::optional<std::uint32_t> ChooseAddress(std::optional<std::uint32_t> resolved, bool ownName,
                                           const InterfaceList& interfaces,
                                           const std::optional<std::string>& defaultRouteInterface);

}  // namespace platform::net
