// One-shot multicast DNS questions from an ephemeral port (legacy unicast).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/ConfirmRound.h"
#include "platform/net/DnsMessage.h"
#include "platform/net/MdnsSockets.h"

namespace platform::net {

// The IPv4 address of "<name>.local" (name may already end in .local), asked of the group on every up,
// multicast-capable link of interfaces. Only an answer that is a usable neighbour on the link it came in on counts
// (UsableNeighbour); nullopt when none comes in time.
std::optional<std::vector<std::uint8_t>> MdnsResolveAddress(const InterfaceList& interfaces, const std::string& name,
                                                           int timeoutMs);

// A name a user types for a LAN machine, the only kind worth asking over mDNS: a bare host name or one under .local.
bool IsLinkLocalName(const std::string& name);

// The mDNS name of address (the PTR of d.c.b.a.in-addr.arpa), asked of the host alone from a port drawn at random,
// with a random id and letter case; only an answer ReverseNameRound confirms counts. Returned without ".local";
// empty when none comes in time or a guess at the question came first.
std::string MdnsReverseName(const InterfaceList& interfaces, std::uint32_t address, int timeoutMs);

// The round of MdnsReverseName's one question, address's reverse name put to address on link: it believes only an
// answer from the host's mDNS port to the question's port with its id, the question repeated in its letter case and
// a PTR record for it, and a guess at the question (ConfirmRound::Take) voids it.
ConfirmRound ReverseNameRound(const MdnsLink& link, std::uint32_t address);
// The host name (without ".local") round confirmed; empty when none.
std::string ReverseNameConfirmed(const ConfirmRound& round);

// A fresh query id; legacy-unicast responders echo it, which ties an answer to our question.
std::uint16_t NewQueryId();

// The message in a datagram when it is a response carrying our id; nullopt otherwise.
std::optional<DnsMessage> ResponseTo(std::uint16_t id, const MdnsDatagram& datagram);

// The first A record for name in a response, network order.
std::optional<std::uint32_t> AddressAnswer(const DnsMessage& message, std::string_view name);

// The first PTR record for name in a response: its target, presentation form.
std::optional<std::string> PointerAnswer(const DnsMessage& message, std::string_view name);

}  // namespace platform::net
