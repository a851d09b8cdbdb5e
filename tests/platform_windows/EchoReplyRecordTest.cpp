// What an echo through the ICMP service tells the program: the record's fields when an answer came, the status
// of the silence otherwise, and nothing else touched; the reply's data read only from inside the service's buffer.
#include <optional>

#include <gtest/gtest.h>

#include "platform/windows/EchoReplyRecord.h"
#include "tests/platform_windows/Addresses.h"

using namespace platform;
using platform::win::EchoStatusOfError;
using platform::win::EchoWorthSending;
using platform::win::IcmpEchoCall;
using platform::win::TakeEchoCall;
using windows_test::Ip;

namespace {

// A record as an earlier echo may have left it, so a field written by mistake shows.
EchoReplyBuffer Earlier()
{
    EchoReplyBuffer reply;
    reply.Address = Ip("198.18.60.99");
    reply.Status = 4242;
    reply.RoundTripTime = 77;
    reply.DataSize = 3;
    reply.Ttl = 9;
    reply.Data[0] = 'x';
    return reply;
}

IcmpEchoCall Answered()
{
    IcmpEchoCall call;
    call.Replies = 1;
    call.Reply.Address = Ip("198.18.60.20");
    call.Reply.Status = 0;
    call.Reply.RoundTripTime = 2;
    call.Reply.DataSize = 8;
    call.Reply.Ttl = 64;
    call.Reply.Tos = 0x10;
    call.Reply.Flags = 2;
    call.Reply.Data = {'E', 'c', 'h', 'o', 'T', 'h', 'i', 's'};
    return call;
}

}  // namespace

TEST(EchoReplyRecord, EachErrorOfTheServiceHasItsStatus)
{
    const struct {
        std::uint32_t LastError;
        std::uint32_t Status;
    } cases[] = {
        {11010, EchoTimedOut},           // IP_REQ_TIMED_OUT: silence, what wine gives
        {11003, EchoHostUnreachable},    // IP_DEST_HOST_UNREACHABLE
        {11002, EchoNetUnreachable},     // IP_DEST_NET_UNREACHABLE
        {11001, 11001},                  // IP_BUF_TOO_SMALL: the whole IP_* range is the seam's own
        {11050, EchoGeneralFailure},     // IP_GENERAL_FAILURE
        {5, EchoNoPermission},           // ERROR_ACCESS_DENIED
        {1231, EchoNetUnreachable},      // ERROR_NETWORK_UNREACHABLE
        {1232, EchoHostUnreachable},     // ERROR_HOST_UNREACHABLE
        {10051, EchoNetUnreachable},     // WSAENETUNREACH
        {10065, EchoHostUnreachable},    // WSAEHOSTUNREACH
        {258, EchoTimedOut},             // WAIT_TIMEOUT
        {1460, EchoTimedOut},            // ERROR_TIMEOUT
        {0, EchoGeneralFailure},         // no reason given: still never an answer
        {87, EchoGeneralFailure},        // ERROR_INVALID_PARAMETER
        {8, EchoGeneralFailure},         // ERROR_NOT_ENOUGH_MEMORY
        {11000, EchoGeneralFailure},     // IP_STATUS_BASE is no status
        {11051, EchoGeneralFailure},     // past the range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LastError);
        EXPECT_EQ(EchoStatusOfError(c.LastError), c.Status);
    }
}

TEST(EchoReplyRecord, AnAnswerWritesEveryFieldItCarries)
{
    EchoReplyBuffer reply = Earlier();
    EXPECT_EQ(TakeEchoCall(Answered(), reply), 1u);
    EXPECT_EQ(reply.Address, Ip("198.18.60.20"));
    EXPECT_EQ(reply.Status, EchoSuccess);
    EXPECT_EQ(reply.RoundTripTime, 2u);
    EXPECT_EQ(reply.DataSize, 8);
    EXPECT_EQ(reply.Ttl, 64);
    EXPECT_EQ(reply.Tos, 0x10);
    EXPECT_EQ(reply.Flags, 2);
    EXPECT_EQ(reply.DataPointer, 0u);  // the service's pointers point into a buffer that is gone
    EXPECT_EQ(reply.OptionsPointer, 0u);
    EXPECT_EQ(std::string(reply.Data.data(), 8), "EchoThis");
}

TEST(EchoReplyRecord, AnAnswerCarryingAnErrorStatusIsReportedWithIt)
{
    // A router's "host unreachable" comes back as a counted reply; the status is what tells it from an echo.
    IcmpEchoCall call = Answered();
    call.Reply.Address = Ip("198.18.60.1");
    call.Reply.Status = EchoHostUnreachable;
    call.Reply.Data.clear();
    EchoReplyBuffer reply = Earlier();
    EXPECT_EQ(TakeEchoCall(call, reply), 1u);
    EXPECT_EQ(reply.Status, EchoHostUnreachable);
    EXPECT_EQ(reply.Address, Ip("198.18.60.1"));
}

TEST(EchoReplyRecord, DataLongerThanTheRecordIsCut)
{
    IcmpEchoCall call = Answered();
    call.Reply.Data.assign(400, 'z');
    call.Reply.DataSize = 400;
    EchoReplyBuffer reply;
    EXPECT_EQ(TakeEchoCall(call, reply), 1u);
    EXPECT_EQ(reply.DataSize, 400);
    EXPECT_EQ(reply.Data.back(), 'z');
}

TEST(EchoReplyRecord, SilenceWritesOnlyTheStatus)
{
    const struct {
        const char* What;
        bool Opened;
        std::uint32_t LastError;
        std::uint32_t Status;
    } cases[] = {
        {"time-out, as wine 8 reports silence after its 200 ms", true, 11010, EchoTimedOut},
        {"no route, as wine 8 reports it", true, 11050, EchoGeneralFailure},
        {"no handle: refused", false, 5, EchoNoPermission},
        {"no handle: no reason", false, 0, EchoGeneralFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        IcmpEchoCall call = Answered();  // a stale record in the buffer must not be believed
        call.Opened = c.Opened;
        call.Replies = c.Opened ? 0 : 1;
        call.LastError = c.LastError;
        EchoReplyBuffer reply = Earlier();
        EXPECT_EQ(TakeEchoCall(call, reply), 0u);
        EXPECT_EQ(reply.Status, c.Status);
        const EchoReplyBuffer before = Earlier();
        EXPECT_EQ(reply.Address, before.Address);
        EXPECT_EQ(reply.RoundTripTime, before.RoundTripTime);
        EXPECT_EQ(reply.DataSize, before.DataSize);
        EXPECT_EQ(reply.Ttl, before.Ttl);
        EXPECT_EQ(reply.Data[0], 'x');
    }
}

TEST(EchoReplyRecord, WhatIsNeverSent)
{
    EXPECT_FALSE(EchoWorthSending(0, 8));  // 0.0.0.0 would reach this machine
    EXPECT_TRUE(EchoWorthSending(Ip("198.18.60.20"), 8));
    EXPECT_TRUE(EchoWorthSending(Ip("198.18.60.20"), 65500));
    EXPECT_FALSE(EchoWorthSending(Ip("198.18.60.20"), 65501));
}

TEST(EchoReplyRecord, TheReplysDataIsReadOnlyFromInsideTheBuffer)
{
    using platform::win::ReplyDataOffset;
    // A 64-bit reply buffer as SendEcho sizes it for "EchoThis": the 40-byte ICMP_ECHO_REPLY, the data, room for an
    // error's quote and an IO_STATUS_BLOCK.
    constexpr std::uintptr_t Buffer = 0x7ff0'0000'1000;
    constexpr std::size_t Size = 72;
    constexpr std::uintptr_t Top = ~std::uintptr_t{0};
    const struct {
        const char* What;
        std::uintptr_t Buffer;
        std::uintptr_t Data;
        std::size_t DataSize;
        std::optional<std::size_t> Offset;
    } cases[] = {
        {"the data after the record, as the service writes it", Buffer, Buffer + 40, 8, 40},
        {"data that ends where the buffer ends", Buffer, Buffer + 64, 8, 64},
        {"the whole buffer", Buffer, Buffer, Size, 0},
        {"no data at the very end", Buffer, Buffer + Size, 0, Size},
        {"one byte past the end", Buffer, Buffer + 65, 8, std::nullopt},
        {"starting at the end", Buffer, Buffer + Size, 1, std::nullopt},
        {"a size the buffer cannot hold", Buffer, Buffer + 40, 0xFFFF, std::nullopt},
        {"a null pointer", Buffer, 0, 0, std::nullopt},
        {"a null pointer with a size", Buffer, 0, 8, std::nullopt},
        {"just before the buffer", Buffer, Buffer - 1, 1, std::nullopt},
        {"well past the buffer", Buffer, Buffer + 0x10000, 8, std::nullopt},
        {"a size that would wrap round the address space", Top - Size, Top - 8, 0xFFFF, std::nullopt},
        {"at the top of the address space, inside", Top - Size, Top - 8, 8, Size - 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ReplyDataOffset(c.Buffer, Size, c.Data, c.DataSize), c.Offset);
    }
}
