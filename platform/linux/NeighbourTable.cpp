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
#include <thread>

#include "platform/net/Descriptor.h"
#include "platform/linux/Interfaces.h"

namespace platform::sys {

using net::Descriptor;

namespace {

// The wait for a neighbour the kernel is still resolving; ARP gives up after about three seconds on its own.
constexpr auto kResolveWait = std::chrono::milliseconds(1000);
constexpr auto kPollStep = std::chrono::milliseconds(20);
constexpr std::uint16_t kCompleteStates = NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE | NUD_PERMANENT;

std::uint32_t Answer(const std::vector<std::uint8_t>& hardware, std::array<std::uint8_t, 8>& mac,
                     std::uint32_t& length)
{
    if (hardware.empty() || length < hardware.size() || hardware.size() > mac.size())
        return ArpInvalidParameter;
    std::memcpy(mac.data(), hardware.data(), hardware.size());
    length = static_cast<std::uint32_t>(hardware.size());
    return ArpNoError;
}

// One RTM_GETNEIGH dump of the IPv4 table; nullopt when rtnetlink can't be asked at all.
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
    std::vector<std::uint8_t> chunk(32768);
    for (;;) {
        pollfd watch{socket.Get(), POLLIN, 0};
        if (::poll(&watch, 1, 1000) <= 0)
            return std::nullopt;
        const ssize_t size = ::recv(socket.Get(), chunk.data(), chunk.size(), 0);
        if (size <= 0)
            return std::nullopt;
        bool done = false;
        std::size_t offset = 0;
        // Keep whole messages only, and stop at the end of the multipart answer.
        while (offset + sizeof(nlmsghdr) <= static_cast<std::size_t>(size)) {
            nlmsghdr header{};
            std::memcpy(&header, chunk.data() + offset, sizeof header);
            if (header.nlmsg_len < sizeof header || offset + header.nlmsg_len > static_cast<std::size_t>(size))
                break;
            if (header.nlmsg_type == NLMSG_DONE || header.nlmsg_type == NLMSG_ERROR)
                done = true;
            offset += NLMSG_ALIGN(header.nlmsg_len);
        }
        dump.insert(dump.end(), chunk.begin(), chunk.begin() + size);
        if (done)
            return dump;
    }
}

std::optional<std::vector<std::uint8_t>> TableEntry(std::uint32_t destination, int interfaceIndex)
{
    const auto dump = DumpNeighbours();
    if (!dump)
        return std::nullopt;
    return FindNeighbourInDump(dump->data(), dump->size(), destination, interfaceIndex);
}

// A datagram towards a port nobody serves makes the kernel resolve the neighbour first; any user may send it.
void StartResolution(std::uint32_t destination)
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

std::optional<std::vector<std::uint8_t>> FindNeighbourInDump(const std::uint8_t* data, std::size_t size,
                                                             std::uint32_t destination, int interfaceIndex)
{
    std::size_t offset = 0;
    while (offset + sizeof(nlmsghdr) <= size) {
        nlmsghdr header{};
        std::memcpy(&header, data + offset, sizeof header);
        if (header.nlmsg_len < sizeof header || offset + header.nlmsg_len > size)
            break;
        const std::size_t next = offset + NLMSG_ALIGN(header.nlmsg_len);
        if (header.nlmsg_type == NLMSG_DONE || header.nlmsg_type == NLMSG_ERROR)
            break;
        if (header.nlmsg_type != RTM_NEWNEIGH || header.nlmsg_len < NLMSG_LENGTH(sizeof(ndmsg))) {
            offset = next;
            continue;
        }
        ndmsg body{};
        std::memcpy(&body, data + offset + NLMSG_HDRLEN, sizeof body);
        const bool wanted = body.ndm_family == AF_INET && (body.ndm_state & kCompleteStates)
                            && (interfaceIndex == 0 || body.ndm_ifindex == interfaceIndex);
        std::optional<std::uint32_t> address;
        std::vector<std::uint8_t> hardware;
        std::size_t attribute = offset + NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(ndmsg));
        const std::size_t end = offset + header.nlmsg_len;
        while (wanted && attribute + sizeof(rtattr) <= end) {
            rtattr info{};
            std::memcpy(&info, data + attribute, sizeof info);
            if (info.rta_len < sizeof info || attribute + info.rta_len > end)
                break;
            const std::uint8_t* payload = data + attribute + RTA_LENGTH(0);
            const std::size_t payloadSize = info.rta_len - RTA_LENGTH(0);
            if (info.rta_type == NDA_DST && payloadSize == 4) {
                std::uint32_t value = 0;
                std::memcpy(&value, payload, 4);
                address = value;
            } else if (info.rta_type == NDA_LLADDR) {
                hardware.assign(payload, payload + payloadSize);
            }
            attribute += RTA_ALIGN(info.rta_len);
        }
        if (wanted && address == destination && !hardware.empty())
            return hardware;
        offset = next;
    }
    return std::nullopt;
}

std::uint32_t LookupNeighbour(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length)
{
    if (length == 0)
        return ArpInvalidParameter;
    // The kernel keeps no neighbour entry for its own addresses, yet this machine is on the LAN too.
    for (const auto& info : ListInterfaces())
        if (info.Address == destination && info.Mac)
            return Answer(std::vector<std::uint8_t>(info.Mac->begin(), info.Mac->end()), mac, length);

    const auto route = InterfaceForNeighbour(destination);
    if (!route)
        return ArpNotFound;
    const int index = static_cast<int>(route->Index);
    if (const auto entry = TableEntry(destination, index))
        return Answer(*entry, mac, length);

    StartResolution(destination);
    const auto deadline = std::chrono::steady_clock::now() + kResolveWait;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPollStep);
        if (const auto entry = TableEntry(destination, index))
            return Answer(*entry, mac, length);
    }
    return ArpBadNetName;
}

}  // namespace platform::sys
