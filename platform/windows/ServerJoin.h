// The neighbourhood on Windows: the browse master's list (NetServerEnum) joined with the DNS-SD and
// WS-Discovery browse, as plain data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/Neighbourhood.h"

namespace platform::win {

// NetServerEnum's return and the names of its SERVER_INFO_100 records, in the buffer's order.
struct ServerEnumRecord {
    std::uint32_t Result = 0;
    std::vector<std::u16string> Names;
};

constexpr std::uint32_t NerrSuccess = 0;
// ERROR_NO_BROWSER_SERVERS_FOUND: no browse master on the LAN, the usual case since SMB1 went away, and what
// wine's NetServerEnum always answers.
constexpr std::uint32_t NoBrowserServers = 6118;

// One list for the window:
// - it fails only when neither source delivered: 6118 (or any other failure of NetServerEnum) next to a browse
//   that went out is a success, with the browse's names;
// - NetServerEnum's names count only when it succeeded (ERROR_MORE_DATA's part of a list is dropped), their
//   source NetBIOS, empty ones left out;
// - a name both give, ignoring case, is listed once, as the browse gave it: the browse knows how to reach the
//   host without DNS;
// - the browse's names come first, in the browse's order (which hands them out fairly between the hosts), the
//   browse master's after them, sorted ignoring case; at most net::MaxNeighbourhoodNames in all.
// The names the window lists, and those the name lookups answer from the browse (HostNames::Remember), by entry:
// the first BrowsedCount of the list are the browse's, in the same order as Browsed; a name only the browse master
// knows goes to the resolver, which asks NetBIOS itself.
struct JoinedNeighbourhood {
    net::Neighbourhood Listed;
    std::vector<net::BrowsedName> Browsed;
    std::size_t BrowsedCount = 0;
};

JoinedNeighbourhood JoinNeighbourhood(const ServerEnumRecord& servers, const net::Neighbourhood& browse);

}  // namespace platform::win
