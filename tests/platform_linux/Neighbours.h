// rtnetlink neighbour messages built byte by byte, as the kernel sends them in a dump.
#pragma once

#include <arpa/inet.h>
#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

namespace neighbour_test {

using Bytes = std::vector<std::uint8_t>;

// inet_addr returns network byte order, the order in which Entry copies the address into NDA_DST.
inline const std::uint32_t Alpha = inet_addr("198.18.7.21");
inline const std::uint32_t Beta = inet_addr("198.18.7.22");
inline const Bytes AlphaMac{0x02, 0x11, 0x22, 0x33, 0x44, 0x21};
inline const Bytes BetaMac{0x02, 0x11, 0x22, 0x33, 0x44, 0x22};

// rta_len counts the header and the unpadded data, while the buffer grows by RTA_SPACE, padded
// with zeros to 4-byte alignment; a six-byte MAC gets rta_len 10 and appends 12 bytes.
inline void Attribute(Bytes& out, std::uint16_t type, const void* data, std::size_t size)
{
    rtattr header{static_cast<std::uint16_t>(RTA_LENGTH(size)), type};
    const std::size_t at = out.size();
    out.resize(at + RTA_SPACE(size), 0);
    std::memcpy(out.data() + at, &header, sizeof header);
    std::memcpy(out.data() + at + RTA_LENGTH(0), data, size);
}

// One RTM_NEWNEIGH message as the kernel sends it in a dump; with confirmedTicksAgo, its NDA_CACHEINFO.
inline Bytes Entry(std::uint32_t address, const Bytes& mac, std::uint16_t state, int interfaceIndex = 2,
                   std::optional<std::uint32_t> confirmedTicksAgo = std::nullopt)
{
    // ndmsg is padded to NLMSG_ALIGN, so the attributes that follow start aligned, as a parser
    // walking them expects.
    Bytes body(NLMSG_ALIGN(sizeof(ndmsg)), 0);
    ndmsg info{};
    info.ndm_family = AF_INET;
    info.ndm_ifindex = interfaceIndex;
    info.ndm_state = state;
    std::memcpy(body.data(), &info, sizeof info);
    Attribute(body, NDA_DST, &address, 4);
    // An empty mac leaves NDA_LLADDR out altogether, so an entry can be built with no hardware
    // address.
    if (!mac.empty())
        Attribute(body, NDA_LLADDR, mac.data(), mac.size());
    if (confirmedTicksAgo) {
        nda_cacheinfo cache{};
        cache.ndm_confirmed = *confirmedTicksAgo;
        cache.ndm_used = *confirmedTicksAgo / 2;
        cache.ndm_updated = *confirmedTicksAgo;
        cache.ndm_refcnt = 1;
        Attribute(body, NDA_CACHEINFO, &cache, sizeof cache);
    }
    // nlmsg_len covers the header and the body; NLM_F_MULTI marks the message as part of a
    // multipart dump.
    Bytes message(NLMSG_HDRLEN + body.size(), 0);
    nlmsghdr header{};
    header.nlmsg_len = static_cast<std::uint32_t>(message.size());
    header.nlmsg_type = RTM_NEWNEIGH;
    header.nlmsg_flags = NLM_F_MULTI;
    std::memcpy(message.data(), &header, sizeof header);
    std::copy(body.begin(), body.end(), message.begin() + NLMSG_HDRLEN);
    return message;
}

inline Bytes Done()
{
    // NLMSG_DONE carries four zero bytes after the 16-byte header, so the message is 20 bytes
    // long.
    Bytes message(NLMSG_HDRLEN + 4, 0);
    nlmsghdr header{};
    header.nlmsg_len = static_cast<std::uint32_t>(message.size());
    header.nlmsg_type = NLMSG_DONE;
    std::memcpy(message.data(), &header, sizeof header);
    return message;
}

// The messages are joined back to back in the given order, forming one buffer as a single receive
// would return it.
inline Bytes Dump(std::initializer_list<Bytes> messages)
{
    Bytes out;
    for (const auto& m : messages)
        out.insert(out.end(), m.begin(), m.end());
    return out;
}

}  // namespace neighbour_test
