// What the hardware-address lookup needs of the kernel: rtnetlink in the program, a scripted table in tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::sys {

class NeighbourSource {
public:
    virtual ~NeighbourSource() = default;
    // One rtnetlink dump of the IPv4 neighbour table; nullopt when the table could not be read.
    virtual std::optional<std::vector<std::uint8_t>> Dump() = 0;
    // Makes the kernel resolve destination's hardware address.
    virtual void StartResolution(std::uint32_t destination) = 0;
    // Lets time pass before the next look at the table.
    virtual void Pause(std::chrono::milliseconds time) = 0;
};

}  // namespace platform::sys
