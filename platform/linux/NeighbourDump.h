// Reading rtnetlink neighbour dumps: untrusted lengths checked against the bytes at hand, nothing read past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::sys {

// Where one received chunk of a dump leaves it.
enum class DumpChunk { More, Done, Failed };

// Reads the whole messages of a chunk: Done at NLMSG_DONE, Failed at NLMSG_ERROR (a dump that asks for no
// acknowledgement gets one only when the kernel refused it), More otherwise.
DumpChunk ReadDumpChunk(const std::uint8_t* data, std::size_t size);

// The hardware address of destination (network order) in an rtnetlink RTM_NEWNEIGH dump, counting only
// entries whose resolution is complete; interfaceIndex 0 accepts any interface.
std::optional<std::vector<std::uint8_t>> FindNeighbourInDump(const std::uint8_t* data, std::size_t size,
                                                             std::uint32_t destination, int interfaceIndex);

}  // namespace platform::sys
