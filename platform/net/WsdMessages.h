// WS-Discovery messages as Windows and wsdd exchange them: Probe and Resolve out, their matches in, and the
// WS-Transfer Get whose answer names the computer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

constexpr std::uint16_t WsdPort = 3702;
constexpr const char* WsdGroup = "239.255.255.250";

// A fresh "urn:uuid:..." message id.
std::string NewMessageId();

std::string BuildProbe(const std::string& messageId);
std::string BuildResolve(const std::string& messageId, const std::string& endpoint);
std::string BuildGet(const std::string& messageId, const std::string& endpoint);

// One ProbeMatch or ResolveMatch.
struct WsdMatch {
    std::string Endpoint;              // wsa:Address of the endpoint reference
    bool Computer = false;             // its types include pub:Computer
    std::vector<std::string> XAddrs;   // transport addresses, as given
};

// A ProbeMatches or ResolveMatches message: the message it answers and its matches.
struct WsdMatches {
    bool Resolve = false;  // ResolveMatches rather than ProbeMatches
    std::string RelatesTo;
    std::vector<WsdMatch> Matches;
};

// nullopt for anything else: other actions, no RelatesTo, malformed or refused XML.
std::optional<WsdMatches> ParseMatches(std::string_view xml);

// The pub:Computer value ("NAME/Workgroup:WG", "NAME/Domain:D") of a GetResponse to the message relatesTo.
std::optional<std::string> ParseComputer(std::string_view xml, std::string_view relatesTo);

// The host name in a pub:Computer value: the text before the first "/", blanks around it dropped.
std::string ComputerHostName(std::string_view computer);

// The port every WS-Discovery host serves its metadata on (Windows' function discovery, wsdd).
constexpr std::uint16_t WsdHttpPort = 5357;

// An XAddr that may be fetched from responder: "http://<responder's dotted address>:5357/<id>[/]", where id is
// a UUID-like run of hex digits and dashes, as Windows and wsdd give it. A datagram's source can be forged by any
// host on the link, so the fetch must be one that no other service of the host named could take for its own: its
// metadata port, and no path of the attacker's choosing. Returns the port and path; nullopt for anything else,
// names included (no lookup is made).
struct HttpTarget {
    std::uint16_t Port = WsdHttpPort;
    std::string Path;
};
std::optional<HttpTarget> FetchableXAddr(std::string_view xaddr, std::uint32_t responder);

}  // namespace platform::net
