// Reading a hardware address out of an rtnetlink neighbour dump: complete entries of the right address only.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/linux/NeighbourTable.h"

using platform::sys::FindNeighbourInDump;

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::uint32_t Alpha = inet_addr("198.18.7.21");
const std::uint32_t Beta = inet_addr("198.18.7.22");
const Bytes AlphaMac{0x02, 0x11, 0x22, 0x33, 0x44, 0x21};
const Bytes BetaMac{0x02, 0x11, 0x22, 0x33, 0x44, 0x22};

void Attribute(Bytes& out, std::uint16_t type, const void* data, std::size_t size)
{
    rtattr header{static_cast<std::uint16_t>(RTA_LENGTH(size)), type};
    const std::size_t at = out.size();
    out.resize(at + RTA_SPACE(size), 0);
    std::memcpy(out.data() + at, &header, sizeof header);
    std::memcpy(out.data() + at + RTA_LENGTH(0), data, size);
}

// One RTM_NEWNEIGH message as the kernel sends it in a dump.
Bytes Entry(std::uint32_t address, const Bytes& mac, std::uint16_t state, int interfaceIndex = 2)
{
    Bytes body(NLMSG_ALIGN(sizeof(ndmsg)), 0);
    ndmsg info{};
    info.ndm_family = AF_INET;
    info.ndm_ifindex = interfaceIndex;
    info.ndm_state = state;
    std::memcpy(body.data(), &info, sizeof info);
    Attribute(body, NDA_DST, &address, 4);
    if (!mac.empty())
        Attribute(body, NDA_LLADDR, mac.data(), mac.size());
    Bytes message(NLMSG_HDRLEN + body.size(), 0);
    nlmsghdr header{};
    header.nlmsg_len = static_cast<std::uint32_t>(message.size());
    header.nlmsg_type = RTM_NEWNEIGH;
    header.nlmsg_flags = NLM_F_MULTI;
    std::memcpy(message.data(), &header, sizeof header);
    std::copy(body.begin(), body.end(), message.begin() + NLMSG_HDRLEN);
    return message;
}

Bytes Done()
{
    Bytes message(NLMSG_HDRLEN + 4, 0);
    nlmsghdr header{};
    header.nlmsg_len = static_cast<std::uint32_t>(message.size());
    header.nlmsg_type = NLMSG_DONE;
    std::memcpy(message.data(), &header, sizeof header);
    return message;
}

Bytes Dump(std::initializer_list<Bytes> messages)
{
    Bytes out;
    for (const auto& m : messages)
        out.insert(out.end(), m.begin(), m.end());
    return out;
}

std::optional<Bytes> Find(const Bytes& dump, std::uint32_t address, int interfaceIndex = 0)
{
    return FindNeighbourInDump(dump.data(), dump.size(), address, interfaceIndex);
}

TEST(NeighbourDump, OnlyCompleteEntriesGiveAnAddress)
{
    const struct {
        const char* Name;
        std::uint16_t State;
        bool Complete;
    } states[] = {
        {"reachable", NUD_REACHABLE, true}, {"stale", NUD_STALE, true},       {"delay", NUD_DELAY, true},
        {"probe", NUD_PROBE, true},         {"permanent", NUD_PERMANENT, true}, {"incomplete", NUD_INCOMPLETE, false},
        {"failed", NUD_FAILED, false},      {"none", NUD_NONE, false},        {"noarp", NUD_NOARP, false},
    };
    for (const auto& s : states) {
        const auto found = Find(Dump({Entry(Alpha, AlphaMac, s.State), Done()}), Alpha);
        EXPECT_EQ(found.has_value(), s.Complete) << s.Name;
        if (found && s.Complete) {
            EXPECT_EQ(*found, AlphaMac) << s.Name;
        }
    }
}

TEST(NeighbourDump, PicksTheEntryOfTheAddressAndInterfaceAsked)
{
    const Bytes dump = Dump({Entry(Beta, BetaMac, NUD_REACHABLE, 2), Entry(Alpha, AlphaMac, NUD_STALE, 3),
                             Entry(Alpha, BetaMac, NUD_REACHABLE, 2), Done()});
    EXPECT_EQ(Find(dump, Beta), BetaMac);
    EXPECT_EQ(Find(dump, Alpha, 3), AlphaMac);
    EXPECT_EQ(Find(dump, Alpha, 2), BetaMac);
    EXPECT_FALSE(Find(dump, Beta, 3));
    EXPECT_FALSE(Find(dump, inet_addr("198.18.7.99")));
}

TEST(NeighbourDump, EntryWithoutHardwareAddressOrAfterTheEndIsNotAnAnswer)
{
    EXPECT_FALSE(Find(Dump({Entry(Alpha, {}, NUD_REACHABLE), Done()}), Alpha));
    EXPECT_FALSE(Find(Dump({Done(), Entry(Alpha, AlphaMac, NUD_REACHABLE)}), Alpha));
}

TEST(NeighbourDump, TruncatedDumpsAreReadSafely)
{
    const Bytes dump = Dump({Entry(Beta, BetaMac, NUD_REACHABLE), Entry(Alpha, AlphaMac, NUD_REACHABLE)});
    const std::size_t whole = dump.size();
    for (std::size_t size = 0; size < whole; ++size) {
        const auto found = FindNeighbourInDump(dump.data(), size, Alpha, 0);
        EXPECT_FALSE(found) << size;
    }
    Bytes lying = Dump({Entry(Alpha, AlphaMac, NUD_REACHABLE)});
    const std::uint32_t tooLong = 4096;
    std::memcpy(lying.data(), &tooLong, 4);
    EXPECT_FALSE(Find(lying, Alpha));
}

}  // namespace
