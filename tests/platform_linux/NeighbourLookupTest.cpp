// The hardware-address lookup over a scripted neighbour table: when it resolves, how long it looks, when it gives up.
#include <gtest/gtest.h>

#include <deque>

#include "platform/Platform.h"
#include "platform/linux/NeighbourLookup.h"
#include "tests/platform_linux/Neighbours.h"

using platform::sys::LookupInTable;
using platform::sys::NeighbourSource;

namespace {

using namespace neighbour_test;
using Look = std::optional<Bytes>;  // one dump; nullopt: the table could not be read

// Answers each dump from the script; once it is spent, the last answer stays.
class ScriptedTable : public NeighbourSource {
public:
    // The script must hold at least one look, because Dump reads its front without checking.
    explicit ScriptedTable(std::deque<Look> looks) : m_looks(std::move(looks)) {}

    // Hands out the looks in order and pops one only while more than one remain, so the last look
    // repeats for good: {Empty, Empty, WithAlpha} answers Empty, Empty, WithAlpha, WithAlpha, and
    // so on.
    std::optional<Bytes> Dump() override
    {
        // Counted before the look is chosen, so a dump that finds the table unreadable still
        // counts.
        ++Dumps;
        Look look = m_looks.front();
        if (m_looks.size() > 1)
            m_looks.pop_front();
        return look;
    }
    // Records each destination the lookup asks the kernel to resolve, so a test can count the
    // requests and not only see them.
    void StartResolution(std::uint32_t destination) override { Resolutions.push_back(destination); }
    // Sleeps not at all: it only adds up the waits asked for, so a second of looking costs the
    // test nothing.
    void Pause(std::chrono::milliseconds time) override { Paused += time; }

    int Dumps = 0;
    std::vector<std::uint32_t> Resolutions;
    std::chrono::milliseconds Paused{0};

private:
    std::deque<Look> m_looks;
};

// A dump holding nothing but the end-of-dump message: the table is readable but has no entries.
const Bytes Empty = Dump({Done()});
// Alpha is reachable on interface 2, the interface every lookup below asks for.
const Bytes WithAlpha = Dump({Entry(Alpha, AlphaMac, NUD_REACHABLE, 2), Done()});

}  // namespace

// The expectations fit one 20 ms pause between dumps: three dumps and 40 ms for the entry that
// shows up on the third look, and 51 dumps and 1000 ms for one that never does. A single
// resolution request follows the first miss.
TEST(NeighbourLookup, HowEachTableEndsTheLookup)
{
    const struct {
        const char* What;
        std::deque<Look> Looks;
        std::uint32_t Result;
        int Dumps;
        std::size_t Resolutions;
        int PausedMs;
    } cases[] = {
        {"already in the table", {WithAlpha}, platform::ArpNoError, 1, 0, 0},
        {"appears on the third look", {Empty, Empty, WithAlpha}, platform::ArpNoError, 3, 1, 40},
        {"never appears: a second of looks", {Empty}, platform::ArpBadNetName, 51, 1, 1000},
        {"only on another interface", {Dump({Entry(Alpha, AlphaMac, NUD_REACHABLE, 3), Done()})},
         platform::ArpBadNetName, 51, 1, 1000},
        {"the table can't be read", {std::nullopt}, platform::ArpGenFailure, 1, 0, 0},
        {"the table stops being readable", {Empty, Empty, std::nullopt}, platform::ArpGenFailure, 3, 1, 40},
    };
    for (const auto& c : cases) {
        // A fresh table for each case, so dump counts, requests and pauses do not carry over from
        // the case before.
        ScriptedTable table(c.Looks);
        // There are eight bytes of room and a length of 6 goes in; on success the length stays 6
        // and the first six bytes hold AlphaMac.
        std::array<std::uint8_t, 8> mac{};
        std::uint32_t length = 6;
        EXPECT_EQ(LookupInTable(table, Alpha, 2, mac, length), c.Result) << c.What;
        EXPECT_EQ(table.Dumps, c.Dumps) << c.What;
        EXPECT_EQ(table.Resolutions.size(), c.Resolutions) << c.What;
        EXPECT_EQ(table.Paused.count(), c.PausedMs) << c.What;
        if (c.Result == platform::ArpNoError) {
            EXPECT_EQ(length, 6u) << c.What;
            EXPECT_TRUE(std::equal(AlphaMac.begin(), AlphaMac.end(), mac.begin())) << c.What;
        }
    }
}

// Four bytes of room for a six-byte address is refused outright, and the caller's length is left
// at 4.
TEST(NeighbourLookup, AnAddressLongerThanTheRoomOfferedIsRefused)
{
    ScriptedTable table({WithAlpha});
    std::array<std::uint8_t, 8> mac{};
    std::uint32_t length = 4;
    EXPECT_EQ(LookupInTable(table, Alpha, 2, mac, length), platform::ArpInvalidParameter);
    EXPECT_EQ(length, 4u);
}
