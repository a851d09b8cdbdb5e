// One-shot multicast DNS questions from an ephemeral port (legacy unicast).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::sys {

// The IPv4 address of "<name>.local" (name may already end in .local); nullopt when nobody answers in time.
std::optional<std::vector<std::uint8_t>> MdnsResolveAddress(const std::string& name, int timeoutMs);

// The mDNS name of address (the PTR of d.c.b.a.in-addr.arpa), asked of the host itself and of the group;
// only an answer from address counts. Returned without ".local"; empty when none comes in time.
std::string MdnsReverseName(std::uint32_t address, int timeoutMs);

}  // namespace platform::sys
