// Reading a hardware address out of an rtnetlink neighbour dump: complete entries of the right address only.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/linux/NeighbourDump.h"
#include "tests/platform_linux/Neighbours.h"

using platform::sys::DumpChunk;
using platform::sys::FindNeighbourInDump;
using platform::sys::ReadDumpChunk;

namespace {

using namespace neighbour_test;

std::optional<Bytes> Find(const Bytes& dump, std::uint32_t address, int interfaceIndex = 0)
{
    return FindNeighbourInDump(dump.data(), dump.size(), address, interfaceIndex);
}

// Complete: the lookup's answer. Present: a host that answered ARP, for a host silent to the echo; an entry typed in
// by hand (permanent) says nothing of whether the host is there.
TEST(NeighbourDump, OnlyCompleteEntriesGiveAnAddress)
{
    const struct {
        const char* Name;
        std::uint16_t State;
        bool Complete;
        bool Present;
    } states[] = {
        {"reachable", NUD_REACHABLE, true, true},    {"stale", NUD_STALE, true, true},
        {"delay", NUD_DELAY, true, true},            {"probe", NUD_PROBE, true, true},
        {"permanent", NUD_PERMANENT, true, false},   {"incomplete", NUD_INCOMPLETE, false, false},
        {"failed", NUD_FAILED, false, false},        {"none", NUD_NONE, false, false},
        {"noarp", NUD_NOARP, false, false},
    };
    for (const auto& s : states) {
        const Bytes dump = Dump({Entry(Alpha, AlphaMac, s.State), Done()});
        const auto found = Find(dump, Alpha);
        EXPECT_EQ(found.has_value(), s.Complete) << s.Name;
        if (found && s.Complete) {
            EXPECT_EQ(*found, AlphaMac) << s.Name;
        }
        const auto present =
            FindNeighbourInDump(dump.data(), dump.size(), Alpha, 0, platform::sys::PresentStates);
        EXPECT_EQ(present.has_value(), s.Present) << s.Name;
    }
}

// A host silent to the echo is there only when it confirmed its entry since the moment asked (the scan's start): the
// entry's NDA_CACHEINFO confirmation age (in ticks of 100 a second) against that moment's age. Rows as `ip -s neigh`
// shows them, the moment 200 ms ago: a host that answered its ARP, one that left a minute ago, one still reachable
// from ten seconds before.
TEST(NeighbourDump, ConfirmedOnlySinceTheMomentAsked)
{
    const long ticks = 100;
    const double sinceAgeMs = 200;
    const struct {
        const char* What;
        std::uint16_t State;
        std::optional<std::uint32_t> ConfirmedTicksAgo;
        bool Sighted;
        bool Confirmed;
        bool Confirming;
    } cases[] = {
        {"answered the echo's ARP", NUD_REACHABLE, 19, true, true, false},
        {"answered within the tick the echo went out in", NUD_REACHABLE, 20, true, true, false},
        {"reachable from ten seconds before", NUD_REACHABLE, 1000, true, false, false},
        {"reachable from a tick and more before", NUD_REACHABLE, 21, true, false, false},
        {"stale from the last scan", NUD_STALE, 6000, true, false, false},
        {"delayed: the stack will ask again", NUD_DELAY, 6000, true, false, true},
        {"probed: the stack is asking again", NUD_PROBE, 6500, true, false, true},
        {"probed and answered since", NUD_REACHABLE, 2, true, true, false},
        {"no confirmation time", NUD_REACHABLE, std::nullopt, true, false, false},
        {"typed in by hand", NUD_PERMANENT, 0, false, false, false},
        {"still being asked for", NUD_INCOMPLETE, 0, false, false, false},
        {"given up on", NUD_FAILED, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const Bytes dump = Dump({Entry(Alpha, AlphaMac, c.State, 2, c.ConfirmedTicksAgo), Done()});
        const auto entry =
            platform::sys::FindEntryInDump(dump.data(), dump.size(), Alpha, 2, platform::sys::ResolvedStates);
        const auto sighting = entry ? platform::sys::SightingOf(*entry, sinceAgeMs, ticks) : std::nullopt;
        ASSERT_EQ(sighting.has_value(), c.Sighted);
        if (!sighting)
            continue;
        EXPECT_EQ(Bytes(sighting->Mac.begin(), sighting->Mac.end()), AlphaMac);
        EXPECT_EQ(sighting->Confirmed, c.Confirmed);
        EXPECT_EQ(sighting->Confirming, c.Confirming);
    }
    // A kernel that counts in thousandths: the same ten seconds.
    const Bytes dump = Dump({Entry(Alpha, AlphaMac, NUD_REACHABLE, 2, 10000), Done()});
    const auto entry = platform::sys::FindEntryInDump(dump.data(), dump.size(), Alpha, 0, platform::sys::PresentStates);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(platform::sys::SightingOf(*entry, sinceAgeMs, 1000)->Confirmed);
    EXPECT_TRUE(platform::sys::SightingOf(*entry, 10500, 1000)->Confirmed);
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

// Each cut is copied into a vector of exactly its size, so a read past the end is a read past the allocation.
TEST(NeighbourDump, TruncatedDumpsAreReadSafely)
{
    const Bytes dump = Dump({Entry(Beta, BetaMac, NUD_REACHABLE), Entry(Alpha, AlphaMac, NUD_REACHABLE)});
    for (std::size_t size = 0; size < dump.size(); ++size) {
        const Bytes cut(dump.begin(), dump.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(Find(cut, Alpha)) << size;
    }
    Bytes lying = Dump({Entry(Alpha, AlphaMac, NUD_REACHABLE)});
    const std::uint32_t tooLong = 4096;
    std::memcpy(lying.data(), &tooLong, 4);
    EXPECT_FALSE(Find(lying, Alpha));
    // A neighbour message too short to hold its ndmsg (a sanitizer build sees a read of it).
    const Bytes entry = Entry(Alpha, AlphaMac, NUD_REACHABLE);
    Bytes headless(entry.begin(), entry.begin() + NLMSG_HDRLEN + 4);
    const auto headlessLength = static_cast<std::uint32_t>(headless.size());
    std::memcpy(headless.data(), &headlessLength, 4);
    EXPECT_FALSE(Find(headless, Alpha));
}

// A message whose own length is honest but whose last attribute claims more than the message holds: the claim
// would reach into the next message, or past the end of the dump.
TEST(NeighbourDump, AnAttributeLongerThanItsMessageIsNotRead)
{
    const Bytes entry = Entry(Alpha, AlphaMac, NUD_REACHABLE);
    const std::size_t hardwareAt = NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(ndmsg)) + RTA_SPACE(4);
    rtattr hardware{};
    std::memcpy(&hardware, entry.data() + hardwareAt, sizeof hardware);
    ASSERT_EQ(hardware.rta_type, NDA_LLADDR);

    Bytes overlong = entry;
    const std::uint16_t claim = static_cast<std::uint16_t>(RTA_LENGTH(AlphaMac.size()) + 8);
    std::memcpy(overlong.data() + hardwareAt, &claim, sizeof claim);
    EXPECT_FALSE(Find(Dump({overlong, Done()}), Alpha));

    // The message cut in the middle of its hardware address, its length saying so, alone in its buffer.
    Bytes cut(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(hardwareAt + RTA_LENGTH(2)));
    const auto cutLength = static_cast<std::uint32_t>(cut.size());
    std::memcpy(cut.data(), &cutLength, sizeof cutLength);
    EXPECT_FALSE(Find(cut, Alpha));
}

TEST(NeighbourDump, AChunkSaysWhetherTheDumpGoesOnEndsOrWasRefused)
{
    Bytes refused(NLMSG_HDRLEN + sizeof(nlmsgerr), 0);
    nlmsghdr header{};
    header.nlmsg_len = static_cast<std::uint32_t>(refused.size());
    header.nlmsg_type = NLMSG_ERROR;
    std::memcpy(refused.data(), &header, sizeof header);
    const Bytes entry = Entry(Alpha, AlphaMac, NUD_REACHABLE);
    const Bytes done = Done();
    const struct {
        const char* What;
        Bytes Chunk;
        platform::sys::DumpChunk Expected;
    } cases[] = {
        {"entries", Dump({entry, entry}), DumpChunk::More},
        {"entries and the end", Dump({entry, done}), DumpChunk::Done},
        {"the end alone", done, DumpChunk::Done},
        {"a refusal", refused, DumpChunk::Failed},
        {"the end cut short", Bytes(done.begin(), done.begin() + 8), DumpChunk::More},
        {"nothing", {}, DumpChunk::More},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadDumpChunk(c.Chunk.data(), c.Chunk.size()), c.Expected) << c.What;
}

}  // namespace
