// Reading rtnetlink neighbour dumps: untrusted lengths checked against the bytes at hand, nothing read past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Platform.h"

namespace platform::sys {

// Where one received chunk of a dump leaves it.
enum class DumpChunk { More, Done, Failed };

// Reads the whole messages of a chunk: Done at NLMSG_DONE, Failed at NLMSG_ERROR (a dump that asks for no
// acknowledgement gets one only when the kernel refused it), More otherwise.
DumpChunk ReadDumpChunk(const std::uint8_t* data, std::size_t size);

// Which entries of the table name a hardware address (NUD_ states). Resolved: every entry whose resolution is
// complete. Present: a neighbour that answered ARP, reachable or being confirmed again; not one typed in by hand
// (permanent), which says nothing of whether the host is there.
extern const std::uint16_t ResolvedStates;
extern const std::uint16_t PresentStates;

// One entry of a dump as the kernel described it.
struct DumpedNeighbour {
    std::vector<std::uint8_t> Hardware;
    std::uint16_t State = 0;  // NUD_ bits
    // NDA_CACHEINFO's ndm_confirmed: how long ago, in clock ticks (USER_HZ), the host last confirmed the entry;
    // nullopt when the kernel sent none.
    std::optional<std::uint32_t> ConfirmedTicksAgo;
};

// The entry of destination (network order) in an rtnetlink RTM_NEWNEIGH dump, counting only entries in one of states
// that name a hardware address; interfaceIndex 0 accepts any interface.
std::optional<DumpedNeighbour> FindEntryInDump(const std::uint8_t* data, std::size_t size, std::uint32_t destination,
                                               int interfaceIndex, std::uint16_t states);

// What a present entry (PresentStates) tells of its host since a moment sinceAgeMs ago (the scan's start). The
// kernel gives the confirmation's age truncated to whole ticks of ticksPerSecond, so an entry confirmed up to one tick
// before the moment reads as confirmed after it: a hundredth of a second earlier is as good. Not confirmed since and
// in DELAY or PROBE, the kernel is asking the host again; nullopt for an entry that is not a present one.
std::optional<NeighbourSighting> SightingOf(const DumpedNeighbour& entry, double sinceAgeMs, long ticksPerSecond);

// The hardware address of destination (network order) in an rtnetlink RTM_NEWNEIGH dump, counting only entries in
// one of states; interfaceIndex 0 accepts any interface.
std::optional<std::vector<std::uint8_t>> FindNeighbourInDump(const std::uint8_t* data, std::size_t size,
                                                             std::uint32_t destination, int interfaceIndex,
                                                             std::uint16_t states = ResolvedStates);

}  // namespace platform::sys
