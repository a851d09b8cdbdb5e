// Hardware addresses from the kernel's neighbour table (rtnetlink), resolving an absent entry on demand.
#include "platform/linux/NeighbourTable.h"

#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/ArpAnswer.h"
#include "platform/linux/Descriptor.h"
#include "platform/linux/Interfaces.h"
#include "platform/linux/NeighbourDump.h"
#include "platform/linux/NeighbourLookup.h"

namespace platform::sys {

namespace {

// The kernel's own table, asked over rtnetlink.
class KernelNeighbours : public NeighbourSource {
public:
    std::optional<std::vector<std::uint8_t>> Dump() override { return DumpNeighbours(); }
    void StartResolution(std::uint32_t destination) override;
    void Pause(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }
};

// A datagram towards a port nobody serves makes the kernel resolve the neighbour first; any user may send it.
void KernelNeighbours::StartResolution(std::uint32_t destination)
{
    Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0)
        return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);  // discard
    to.sin_addr.s_addr = destination;
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
        return;
    const char nothing = 0;
    ::send(socket.Get(), &nothing, 1, MSG_DONTWAIT);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DumpNeighbours()
{
    Descriptor socket(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (socket.Get() < 0)
        return std::nullopt;
    struct {
        nlmsghdr Header;
        ndmsg Body;
    } request{};
    request.Header.nlmsg_len = sizeof request;
    request.Header.nlmsg_type = RTM_GETNEIGH;
    request.Header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.Header.nlmsg_seq = 1;
    request.Body.ndm_family = AF_INET;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(socket.Get(), &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel),
                 sizeof kernel) < 0)
        return std::nullopt;
    std::vector<std::uint8_t> dump;
    // Left unset: only what recv wrote is read. A sweep dumps the table after each silent address, and clearing the
    // buffer every time was most of the dump's own work.
    constexpr std::size_t ChunkBytes = 32768;
    const auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(ChunkBytes);
    for (;;) {
        pollfd watch{socket.Get(), POLLIN, 0};
        if (::poll(&watch, 1, 1000) <= 0)
            return std::nullopt;
        const ssize_t size = ::recv(socket.Get(), chunk.get(), ChunkBytes, 0);
        if (size <= 0)
            return std::nullopt;
        const auto state = ReadDumpChunk(chunk.get(), static_cast<std::size_t>(size));
        if (state == DumpChunk::Failed)
            return std::nullopt;
        dump.insert(dump.end(), chunk.get(), chunk.get() + size);
        if (state == DumpChunk::Done)
            return dump;
    }
}

std::optional<NeighbourSighting> PresentNeighbour(std::uint32_t address, double sinceAgeMs)
{
    const auto dump = DumpNeighbours();
    if (!dump)
        return std::nullopt;
    // A sweep asks after every silent address, and nearly all of them have no present entry on any link: the links
    // (getifaddrs and a look in /sys for each) are read only for an address that has one.
    if (!FindNeighbourInDump(dump->data(), dump->size(), address, 0, PresentStates))
        return std::nullopt;
    // Index 0 would take an entry on any link; the same address elsewhere may be another host.
    const auto link = InterfaceForNeighbour(address);
    if (!link || link->Index == 0)
        return std::nullopt;
    const auto entry =
        FindEntryInDump(dump->data(), dump->size(), address, static_cast<int>(link->Index), PresentStates);
    if (!entry)
        return std::nullopt;
    return SightingOf(*entry, sinceAgeMs, ::sysconf(_SC_CLK_TCK));
}

std::uint32_t LookupNeighbour(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length)
{
    if (length == 0)
        return ArpInvalidParameter;
    // The kernel keeps no neighbour entry for its own addresses, yet this machine is on the LAN too.
    for (const auto& info : ListInterfaces())
        if (info.Address == destination && info.Mac)
            return AnswerWith(std::vector<std::uint8_t>(info.Mac->begin(), info.Mac->end()), mac, length);

    const auto route = InterfaceForNeighbour(destination);
    if (!route)
        return ArpNotFound;
    KernelNeighbours table;
    return LookupInTable(table, destination, static_cast<int>(route->Index), mac, length);
}

}  // namespace platform::sys
