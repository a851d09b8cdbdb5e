// Each look at the table is one dump, so the wait for a resolving neighbour is counted in looks, not read off a clock.
#include "platform/linux/NeighbourLookup.h"

#include <cstring>

#include "platform/ArpAnswer.h"
#include "platform/Platform.h"
#include "platform/linux/NeighbourDump.h"

namespace platform::sys {

namespace {

// The wait for a neighbour the kernel is still resolving; ARP gives up after about three seconds on its own.
constexpr auto kResolveWait = std::chrono::milliseconds(1000);
constexpr auto kLookStep = std::chrono::milliseconds(20);

enum class Look { Found, Absent, Unreadable };

Look LookUp(NeighbourSource& table, std::uint32_t destination, int interfaceIndex, std::vector<std::uint8_t>& hardware)
{
    const auto dump = table.Dump();
    if (!dump)
        return Look::Unreadable;
    auto entry = FindNeighbourInDump(dump->data(), dump->size(), destination, interfaceIndex);
    if (!entry)
        return Look::Absent;
    hardware = std::move(*entry);
    return Look::Found;
}

}  // namespace


std::uint32_t LookupInTable(NeighbourSource& table, std::uint32_t destination, int interfaceIndex,
                            std::array<std::uint8_t, 8>& mac, std::uint32_t& length)
{
    std::vector<std::uint8_t> hardware;
    Look look = LookUp(table, destination, interfaceIndex, hardware);
    if (look == Look::Absent) {
        table.StartResolution(destination);
        for (auto waited = kLookStep; look == Look::Absent && waited <= kResolveWait; waited += kLookStep) {
            table.Pause(kLookStep);
            look = LookUp(table, destination, interfaceIndex, hardware);
        }
    }
    switch (look) {
    case Look::Found:
        return AnswerWith(hardware, mac, length);
    case Look::Unreadable:
        return ArpGenFailure;
    default:
        return ArpBadNetName;
    }
}

}  // namespace platform::sys
