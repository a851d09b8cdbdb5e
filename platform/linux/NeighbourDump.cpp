// Every length in a dump is checked against the end of what holds it: the message against the dump, an
// attribute against its message.
#include "platform/linux/NeighbourDump.h"

#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cstring>

namespace platform::sys {

const std::uint16_t ResolvedStates = NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE | NUD_PERMANENT;
const std::uint16_t PresentStates = NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE;

namespace {

// The header of the whole message at offset; nullopt when none starts there.
std::optional<nlmsghdr> MessageAt(const std::uint8_t* data, std::size_t size, std::size_t offset)
{
    if (offset + sizeof(nlmsghdr) > size)
        return std::nullopt;
    nlmsghdr header{};
    std::memcpy(&header, data + offset, sizeof header);
    if (header.nlmsg_len < sizeof header || header.nlmsg_len > size - offset)
        return std::nullopt;
    return header;
}

}  // namespace

DumpChunk ReadDumpChunk(const std::uint8_t* data, std::size_t size)
{
    std::size_t offset = 0;
    while (const auto header = MessageAt(data, size, offset)) {
        offset += NLMSG_ALIGN(header->nlmsg_len);
        if (header->nlmsg_type == NLMSG_DONE)
            return DumpChunk::Done;
        if (header->nlmsg_type == NLMSG_ERROR)
            return DumpChunk::Failed;
    }
    return DumpChunk::More;
}

std::optional<std::vector<std::uint8_t>> FindNeighbourInDump(const std::uint8_t* data, std::size_t size,
                                                             std::uint32_t destination, int interfaceIndex,
                                                             std::uint16_t states)
{
    std::size_t next = 0;
    while (const auto header = MessageAt(data, size, next)) {
        const std::size_t offset = next;
        next += NLMSG_ALIGN(header->nlmsg_len);
        if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR)
            break;
        if (header->nlmsg_type != RTM_NEWNEIGH || header->nlmsg_len < NLMSG_LENGTH(sizeof(ndmsg)))
            continue;
        ndmsg body{};
        std::memcpy(&body, data + offset + NLMSG_HDRLEN, sizeof body);
        if (body.ndm_family != AF_INET || !(body.ndm_state & states)
            || (interfaceIndex != 0 && body.ndm_ifindex != interfaceIndex))
            continue;
        std::optional<std::uint32_t> address;
        std::vector<std::uint8_t> hardware;
        const std::size_t end = offset + header->nlmsg_len;
        for (std::size_t attribute = offset + NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(ndmsg));
             attribute + sizeof(rtattr) <= end;) {
            rtattr info{};
            std::memcpy(&info, data + attribute, sizeof info);
            if (info.rta_len < sizeof info || info.rta_len > end - attribute)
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
        if (address == destination && !hardware.empty())
            return hardware;
    }
    return std::nullopt;
}

}  // namespace platform::sys
