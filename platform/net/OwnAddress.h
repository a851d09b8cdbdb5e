// Which address a forward lookup gives when the name is this machine's own: the sweep walks that address's /24.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/InterfaceInfo.h"

namespace platform::net {

// True when name is this machine's name own, asked bare or qualified, in any ASCII case.
bool IsOwnName(std::string_view name, std::string_view own);

// The Ethernet or Wi-Fi interface that the default route with the lowest metric leaves by, with the address
// that route's gateway lies on; nullopt when no such link holds a default route.
std::optional<InterfaceInfo> LanOfDefaultRoute(const InterfaceList& interfaces, const RouteList& routes);

// The address a lookup answers with (all network order); resolved holds the resolver's IPv4 answers in its order.
// Any other name gets the resolver's first answer. The own name gets, in turn:
//  - the address of the Ethernet or Wi-Fi link that holds the default route with the lowest metric (the LAN the
//    user means, whatever order the resolver lists virtual switches, VPN adapters and 127.0.1.1 in);
//  - on a LAN without a gateway, the first answer that an up Ethernet or Wi-Fi link holds;
//  - else the first answer an up, non-loopback interface holds, the lowest-metric default route's interface, or
//    the first up, non-loopback interface; nullopt when there is none.
std::optional<std::uint32_t> ChooseAddress(const std::vector<std::uint32_t>& resolved, bool ownName,
                                           const InterfaceList& interfaces, const RouteList& routes);

}  // namespace platform::net
