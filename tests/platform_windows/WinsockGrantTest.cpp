// What a Winsock start-up grants the program, from the fields of WSADATA; and the clean-up's result.
#include <gtest/gtest.h>

#include "platform/windows/WinsockGrant.h"

using platform::win::CleanupResult;
using platform::win::GrantFrom;
using platform::win::WsaStartupRecord;

TEST(WinsockGrant, VersionAndSocketCountFromTheRecord)
{
    const struct {
        const char* What;
        WsaStartupRecord Record;
        int Result;
        std::uint16_t Version;
        std::int16_t MaxSockets;
    } cases[] = {
        {"a 1.1 grant keeps its own count (Windows and wine 8 say 32767)", {0, 0x0101, 32767}, 0, 0x0101, 32767},
        {"a 1.1 grant that says no sockets is believed", {0, 0x0101, 0}, 0, 0x0101, 0},
        {"a 1.x count of 32768 or more reads negative", {0, 0x0101, 40000}, 0, 0x0101, -25536},
        {"a 1.0 grant passes through for the caller to refuse", {0, 0x0001, 32767}, 0, 0x0001, 32767},
        {"a 2.2 grant's count is meaningless (0 on Windows and wine 8): no limit", {0, 0x0202, 0}, 0, 0x0202, 32767},
        {"a 2.0 grant's count is meaningless: no limit", {0, 0x0002, 5}, 0, 0x0002, 32767},
        {"a failed start-up filled nothing", {10091, 0x0202, 32767}, 10091, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto grant = GrantFrom(c.Record);
        EXPECT_EQ(grant.Result, c.Result);
        EXPECT_EQ(grant.Version, c.Version);
        EXPECT_EQ(grant.MaxSockets, c.MaxSockets);
    }
}

TEST(WinsockGrant, CleanupIsZeroOnlyWhenItWorked)
{
    EXPECT_EQ(CleanupResult(0, 0), 0);
    EXPECT_EQ(CleanupResult(0, 10093), 0);   // a stale last error does not make a success a failure
    EXPECT_EQ(CleanupResult(-1, 10093), 10093);  // WSANOTINITIALISED
    EXPECT_EQ(CleanupResult(-1, 0), -1);     // failed without a reason: still not 0
}
