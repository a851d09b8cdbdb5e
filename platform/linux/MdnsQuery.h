// One-shot multicast DNS questions from an ephemeral port (legacy unicast).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/DnsMessage.h"
#include "platform/linux/MdnsSockets.h"

namespace platform::sys {

// The IPv4 address of "<name>.local" (name may already end in .local); nullopt when nobody answers in time.
std::optional<std::vector<std::uint8_t>> MdnsResolveAddress(const std::string& name, int timeoutMs);

// The mDNS name of address (the PTR of d.c.b.a.in-addr.arpa), asked of the host itself and of the group;
// only an answer from address counts. Returned without ".local"; empty when none comes in time.
std::string MdnsReverseName(std::uint32_t address, int timeoutMs);

// A fresh query id; legacy-unicast responders echo it, which ties an answer to our question.
std::uint16_t NewQueryId();

// The message in a datagram when it is a response carrying our id; nullopt otherwise.
std::optional<DnsMessage> ResponseTo(std::uint16_t id, const MdnsDatagram& datagram);

// The first A record for name in a response, network order.
std::optional<std::uint32_t> AddressAnswer(const DnsMessage& message, std::string_view name);

// The first PTR record for name in a response: its target, presentation form.
std::optional<std::string> PointerAnswer(const DnsMessage& message, std::string_view name);

}  // namespace platform::sys
