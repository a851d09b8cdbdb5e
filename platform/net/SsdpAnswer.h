// SSDP as a control point only: the one search a browse sends, the answers it reads, and which description
// addresses it may fetch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/GroupLinks.h"
#include "platform/net/WsdMessages.h"

namespace platform::net {

constexpr std::uint16_t SsdpPort = 1900;
// How long a responder may wait before it answers our search (MX), in seconds.
constexpr int SsdpMaxWaitSeconds = 1;

LinkGroup SsdpLinkGroup();

// An M-SEARCH for every device and service (ssdp:all).
std::string BuildMSearch();

// The headers of a search answer that a browse uses.
struct SsdpAnswer {
    std::string Location;      // the device description's URL, as given
    std::string SearchTarget;  // ST
    std::string Usn;           // USN
};

// A unicast answer to a search: an "HTTP/1.1 200" status line and headers. nullopt for anything else (NOTIFY,
// M-SEARCH, other statuses, malformed or oversized headers, no LOCATION).
std::optional<SsdpAnswer> ParseSsdpAnswer(std::string_view datagram);

// Longest description path asked for; real devices give a few dozen characters.
constexpr std::size_t MaxLocationPath = 256;

// A LOCATION that may be fetched from source: "http://<source's dotted address>[:port]<path>", the dotted text in
// canonical form. An answer's source can be forged by any host on the link, and its LOCATION written by anyone, so
// only the answering address itself is ever asked, and only over plain HTTP; a DNS name, another address, https,
// user information, a fragment, or a path with blanks, controls or bytes beyond ASCII (which would reach the request
// line) give nullopt. No lookup is made. The port defaults to 80.
std::optional<HttpTarget> FetchableLocation(std::string_view location, std::uint32_t source);

}  // namespace platform::net
