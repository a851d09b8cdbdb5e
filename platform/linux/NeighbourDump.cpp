// Every length in a dump is checked against the end of what holds it: the message against the dump, an
// attribute against its message.
#include "platform/linux/NeighbourDump.h"

#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cstring>

#include "platform/net/InterfaceInfo.h"

namespace platform::sys {

// PresentStates is ResolvedStates less NUD_PERMANENT; INCOMPLETE, FAILED and NOARP entries fall in
// neither.
const std::uint16_t ResolvedStates = NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE | NUD_PERMANENT;
const std::uint16_t PresentStates = NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE;

namespace {

// The header of the whole message at offset; nullopt when none starts there.
std::optional<nlmsghdr> MessageAt(const std::uint8_t* data, std::size_t size, std::size_t offset)
{
    // Tested by addition, so an offset left past size by alignment padding fails here instead of
    // wrapping; once past this test, size - offset below cannot underflow.
    if (offset + sizeof(nlmsghdr) > size)
        return std::nullopt;
    nlmsghdr header{};
    std::memcpy(&header, data + offset, sizeof header);
    // A length under the header's own size would let the callers' offsets stop advancing and loop
    // forever; one past the bytes would be read beyond them.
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
    // A message cut off at the chunk's end is never read: MessageAt refuses it, and a chunk
    // without DONE or ERROR reads as More.
    return DumpChunk::More;
}

std::optional<DumpedNeighbour> FindEntryInDump(const std::uint8_t* data, std::size_t size, std::uint32_t destination,
                                               int interfaceIndex, std::uint16_t states)
{
    std::size_t next = 0;
    while (const auto header = MessageAt(data, size, next)) {
        const std::size_t offset = next;
        // next is advanced before any continue, so a skipped message never stalls the walk.
        next += NLMSG_ALIGN(header->nlmsg_len);
        if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR)
            break;
        // Shorter than a header plus ndmsg, the body below would be copied from past the message.
        if (header->nlmsg_type != RTM_NEWNEIGH || header->nlmsg_len < NLMSG_LENGTH(sizeof(ndmsg)))
            continue;
        ndmsg body{};
        std::memcpy(&body, data + offset + NLMSG_HDRLEN, sizeof body);
        if (body.ndm_family != AF_INET || !(body.ndm_state & states)
            || (interfaceIndex != 0 && body.ndm_ifindex != interfaceIndex))
            continue;
        std::optional<std::uint32_t> address;
        DumpedNeighbour entry;
        entry.State = body.ndm_state;
        const std::size_t end = offset + header->nlmsg_len;
        // Attributes follow the ndmsg padded to alignment; end bounds them by this message, not by
        // the whole dump.
        for (std::size_t attribute = offset + NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(ndmsg));
             attribute + sizeof(rtattr) <= end;) {
            rtattr info{};
            std::memcpy(&info, data + attribute, sizeof info);
            if (info.rta_len < sizeof info || info.rta_len > end - attribute)
                break;
            const std::uint8_t* payload = data + attribute + RTA_LENGTH(0);
            const std::size_t payloadSize = info.rta_len - RTA_LENGTH(0);
            // A destination of another length is ignored; when an attribute repeats, the last one
            // read wins.
            if (info.rta_type == NDA_DST && payloadSize == 4) {
                std::uint32_t value = 0;
                std::memcpy(&value, payload, 4);
                address = value;
            } else if (info.rta_type == NDA_LLADDR) {
                // Any length is kept, even zero; an empty one makes the entry not count after the
                // loop.
                entry.Hardware.assign(payload, payload + payloadSize);
            } else if (info.rta_type == NDA_CACHEINFO && payloadSize >= sizeof(nda_cacheinfo)) {
                nda_cacheinfo cache{};
                std::memcpy(&cache, payload, sizeof cache);
                entry.ConfirmedTicksAgo = cache.ndm_confirmed;
            }
            // Padding can step past end; the loop test, by addition, then stops the walk.
            attribute += RTA_ALIGN(info.rta_len);
        }
        // An entry without NDA_DST leaves address nullopt, which never equals destination.
        if (address == destination && !entry.Hardware.empty())
            return entry;
    }
    return std::nullopt;
}

std::optional<NeighbourSighting> SightingOf(const DumpedNeighbour& entry, double sinceAgeMs, long ticksPerSecond)
{
    // A non-positive tick rate is refused here, before it could divide by zero below.
    if (!(entry.State & PresentStates) || ticksPerSecond <= 0)
        return std::nullopt;
    const auto mac = net::EthernetMac(entry.Hardware);
    if (!mac)
        return std::nullopt;
    NeighbourSighting sighting;
    sighting.Mac = *mac;
    // Without a confirmation time nothing tells when the host last spoke: no evidence of this moment.
    if (entry.ConfirmedTicksAgo) {
        const double tickMs = 1000.0 / static_cast<double>(ticksPerSecond);
        // With 100 ticks a second, tickMs is 10; for a scan begun 500 ms ago, 50 ticks (500 ms) is
        // below 510 and counts, 51 ticks (510 ms) does not.
        sighting.Confirmed = static_cast<double>(*entry.ConfirmedTicksAgo) * tickMs < sinceAgeMs + tickMs;
    }
    // Confirming is set only when Confirmed is not, so the two never both hold.
    sighting.Confirming = !sighting.Confirmed && (entry.State & (NUD_DELAY | NUD_PROBE)) != 0;
    sighting.Reachable = (entry.State & NUD_REACHABLE) != 0;
    return sighting;
}

std::optional<std::vector<std::uint8_t>> FindNeighbourInDump(const std::uint8_t* data, std::size_t size,
                                                             std::uint32_t destination, int interfaceIndex,
                                                             std::uint16_t states)
{
    auto entry = FindEntryInDump(data, size, destination, interfaceIndex, states);
    if (!entry)
        return std::nullopt;
    return std::move(entry->Hardware);
}

}  // namespace platform::sys
