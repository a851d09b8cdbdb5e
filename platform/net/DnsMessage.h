// DNS messages for mDNS queries and answers, built and read with ldns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

constexpr std::uint16_t DnsTypeA = 1;
constexpr std::uint16_t DnsTypePtr = 12;
constexpr std::uint16_t DnsTypeSrv = 33;

// Names are held in ldns's presentation form ("My\032Host.local."): ldns reads it back unchanged when a
// question is built, and two names in it are the same DNS name exactly when they match ignoring ASCII case.
struct DnsQuestion {
    std::string Name;
    std::uint16_t Type = 0;
};

struct DnsRecord {
    std::string Owner;
    std::uint16_t Type = 0;
    std::string Target;         // PTR and SRV: the name pointed at
    std::uint32_t Address = 0;  // A: network order
};

struct DnsMessage {
    std::uint16_t Id = 0;
    bool IsResponse = false;
    std::vector<DnsQuestion> Questions;
    // Answer, authority and additional records in packet order. A record ldns cannot decode is left out
    // and the ones after it still count.
    std::vector<DnsRecord> Records;
};

// A standard query (no recursion flag) with the given questions, class IN; empty when a name is not valid.
std::vector<std::uint8_t> BuildQuery(std::uint16_t id, const std::vector<DnsQuestion>& questions);

// Reads a datagram; nullopt when not even its header and questions can be read.
std::optional<DnsMessage> ParseMessage(const std::uint8_t* data, std::size_t size);

// True when two presentation names are the same DNS name.
bool SameName(std::string_view a, std::string_view b);

// The labels of a presentation name as raw bytes, escapes undone; the root label is not included.
std::vector<std::string> NameLabels(std::string_view presentation);

// The presentation form of a typed name (bytes; dots separate labels; a trailing dot is allowed);
// nullopt when a label is empty or longer than 63 bytes, or the name does not fit in 255.
std::optional<std::string> PresentationName(std::string_view text);

// "<name>.local." for a bare name, the name itself when it already ends in .local; nullopt when not valid.
std::optional<std::string> LocalName(std::string_view text);

// "d.c.b.a.in-addr.arpa." for an address in network order.
std::string ReverseLookupName(std::uint32_t address);

// What a user calls the host a presentation name points at: labels joined by dots without a final
// ".local", made safe to show by VisibleName. Empty for the root name.
std::string HostNameOf(std::string_view presentation);

}  // namespace platform::net
