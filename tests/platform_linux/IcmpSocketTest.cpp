// Which ICMP socket the echo gets for each errno the kernel may give, through a scripted socket opener: the raw
// socket as the fallback, and the no-permission status the window tells the user about; what the raw socket's
// kernel filters let queue, and what queued before a request is gone once it is sent. All without root.
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/Descriptor.h"
#include "platform/net/EchoMatch.h"
#include "platform/net/InetAddr.h"
#include "tests/echo/Packets.h"

#include "platform/linux/IcmpSocket.h"

using platform::sys::EchoSocket;
using platform::sys::IcmpSocket;

namespace {

constexpr int Opens = 0;  // the socket opens

struct OpenCase {
    const char* Label;
    int PingErrno;
    std::optional<int> RawErrno;  // nullopt: the raw socket must not even be tried
    std::optional<EchoSocket::Kind> Opened;
    std::uint32_t Failure = 0;
};

void PrintTo(const OpenCase& c, std::ostream* out)
{
    *out << c.Label;
}

class OpenIcmpSocket : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenIcmpSocket, FallsBackAndFailsByErrno)
{
    const OpenCase& c = GetParam();
    std::vector<int> asked;
    const auto opener = [&](int domain, int type, int protocol) {
        EXPECT_EQ(domain, AF_INET);
        EXPECT_EQ(protocol, IPPROTO_ICMP);
        EXPECT_TRUE(type & SOCK_CLOEXEC);
        type &= ~SOCK_CLOEXEC;
        asked.push_back(type);
        const int error = type == SOCK_DGRAM ? c.PingErrno : c.RawErrno.value_or(EBADF);
        if (error != Opens) {
            errno = error;
            return -1;
        }
        // Any descriptor stands for the socket: the options set on it fail harmlessly, and nothing is sent.
        return ::eventfd(0, EFD_CLOEXEC);
    };

    std::uint32_t failure = 0;
    const auto socket = IcmpSocket::Open(failure, opener);

    const std::vector<int> expectedAsked =
        c.RawErrno ? std::vector<int>{SOCK_DGRAM, SOCK_RAW} : std::vector<int>{SOCK_DGRAM};
    EXPECT_EQ(asked, expectedAsked);
    ASSERT_EQ(socket != nullptr, c.Opened.has_value());
    if (socket)
        EXPECT_EQ(socket->Type(), *c.Opened);
    else
        EXPECT_EQ(failure, c.Failure);
}

using Kind = EchoSocket::Kind;

INSTANTIATE_TEST_SUITE_P(
    Errnos, OpenIcmpSocket,
    ::testing::Values(
        OpenCase{"pingSocketOpens", Opens, std::nullopt, Kind::Ping},
        // The errnos that say no ping socket is to be had here, where a raw one may be.
        OpenCase{"groupOutsidePingRangeRawOpens", EACCES, Opens, Kind::Raw},
        OpenCase{"noPingByFamilyRawOpens", EAFNOSUPPORT, Opens, Kind::Raw},
        OpenCase{"noPingByProtocolRawOpens", EPROTONOSUPPORT, Opens, Kind::Raw},
        OpenCase{"pingFilteredRawOpens", EPERM, Opens, Kind::Raw},
        // Neither socket: without CAP_NET_RAW, or refused by a security module, the user is to be told.
        OpenCase{"noCapNetRaw", EACCES, EPERM, std::nullopt, platform::EchoNoPermission},
        OpenCase{"rawRefusedByASecurityModule", EACCES, EACCES, std::nullopt, platform::EchoNoPermission},
        OpenCase{"oldKernelWithoutCapNetRaw", EPROTONOSUPPORT, EPERM, std::nullopt, platform::EchoNoPermission},
        OpenCase{"filteredBothWays", EPERM, EPERM, std::nullopt, platform::EchoNoPermission},
        // Anything else is no matter of permission.
        OpenCase{"rawOutOfDescriptors", EACCES, EMFILE, std::nullopt, platform::EchoGeneralFailure},
        OpenCase{"noIcmpAtAll", EPROTONOSUPPORT, EPROTONOSUPPORT, std::nullopt, platform::EchoGeneralFailure},
        // Errors that are not about ping sockets try no raw socket.
        OpenCase{"outOfDescriptors", EMFILE, std::nullopt, std::nullopt, platform::EchoGeneralFailure},
        OpenCase{"systemOutOfDescriptors", ENFILE, std::nullopt, std::nullopt, platform::EchoGeneralFailure},
        OpenCase{"outOfBuffers", ENOBUFS, std::nullopt, std::nullopt, platform::EchoGeneralFailure},
        OpenCase{"outOfMemory", ENOMEM, std::nullopt, std::nullopt, platform::EchoGeneralFailure}),
    [](const auto& info) { return std::string(info.param.Label); });

// A process that was not running for a while comes back to its wait past the deadline: what the socket holds by
// then, the reply that came in time among it, is still looked at, without waiting; an empty socket says the
// deadline has passed at once. An eventfd stands for the socket: readable while its count is not zero.
TEST(IcmpSocketWait, PastTheDeadlineSaysWhatIsAlreadyThere)
{
    for (const std::uint64_t count : {1, 0}) {
        std::uint32_t failure = 0;
        const auto socket = IcmpSocket::Open(failure, [&](int, int, int) {
            return ::eventfd(static_cast<unsigned>(count), EFD_CLOEXEC);
        });
        ASSERT_NE(socket, nullptr);
        const auto passed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        const auto expected = count ? EchoSocket::Ready::Message : EchoSocket::Ready::Deadline;
        EXPECT_EQ(socket->Wait(passed), expected) << count;
    }
}

// The filter runs the same on any socket; a datagram socket pair stands for the raw socket, each datagram one IP
// packet as the raw socket would receive it.
class ReplyFilter : public ::testing::Test {
protected:
    ReplyFilter()
    {
        int pair[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair), 0);
        m_sender = platform::sys::Descriptor(pair[0]);
        m_receiver = platform::sys::Descriptor(pair[1]);
        const auto r = echo_test::Request();
        EXPECT_TRUE(platform::sys::AttachReplyFilter(m_receiver.Get(), r.Destination, r.Identifier, r.Sequence));
    }

    void Arrive(const echo_test::Bytes& packet)
    {
        ASSERT_EQ(::send(m_sender.Get(), packet.data(), packet.size(), MSG_DONTWAIT),
                  static_cast<ssize_t>(packet.size()));
    }
    // What the socket queued, in order.
    std::vector<echo_test::Bytes> Queued()
    {
        std::vector<echo_test::Bytes> queued;
        for (;;) {
            echo_test::Bytes packet(2048);
            const ssize_t size = ::recv(m_receiver.Get(), packet.data(), packet.size(), MSG_DONTWAIT);
            if (size < 0)
                return queued;
            packet.resize(static_cast<std::size_t>(size));
            queued.push_back(packet);
        }
    }

private:
    platform::sys::Descriptor m_sender;
    platform::sys::Descriptor m_receiver;
};

TEST_F(ReplyFilter, QueuesOurReplyAndTheErrorsOnly)
{
    using namespace echo_test;
    const auto r = Request();
    EchoRequest otherSequence = r;
    otherSequence.Sequence++;
    const struct {
        const char* What;
        Bytes Packet;
        bool Queued;
    } cases[] = {
        {"our reply", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data)), true},
        {"our reply, IP options", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data), 64, 8), true},
        {"reply from another host", Ip(Other, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data)), false},
        {"another identifier", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier ^ 0x0100, r.Sequence, r.Data)), false},
        {"another sequence", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence + 1, r.Data)), false},
        {"another identifier behind IP options",
         Ip(Probed, Scanner, Icmp(0, 0, r.Identifier + 1, r.Sequence, r.Data), 64, 8), false},
        {"unreachable", Error(Scanner, 3, 1, r), true},
        {"unreachable about another request", Error(Scanner, 3, 1, otherSequence), true},  // the matcher decides
        {"time exceeded", Error(platform::net::InetAddr("198.18.7.1"), 11, 0, r), true},
    };
    for (const auto& c : cases) {
        Arrive(c.Packet);
        const auto queued = Queued();
        EXPECT_EQ(queued.size(), c.Queued ? 1u : 0u) << c.What;
        if (c.Queued && queued.size() == 1)
            EXPECT_EQ(queued[0], c.Packet) << c.What;
    }
}

TEST_F(ReplyFilter, AFloodOfOtherRepliesLeavesRoomForOurs)
{
    // More other replies in one probe window than a receive buffer holds, then ours.
    using namespace echo_test;
    const auto r = Request();
    for (int i = 0; i < 2000; ++i)
        Arrive(Ip(Probed, Scanner, Icmp(0, 0, static_cast<std::uint16_t>(r.Identifier + 1 + i), r.Sequence, r.Data)));
    const Bytes ours = Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data));
    Arrive(ours);
    EXPECT_EQ(Queued(), std::vector<Bytes>{ours});
}

// The kernel's ICMP_FILTER keeps type n out when bit n of the mask is set; types from 32 on always pass. What it
// lets in is exactly what the matcher can use: a type it keeps out would leave an unreachable host waiting out the
// whole time-out, a type it lets in for nothing takes room in the queue.
TEST(RawIcmpFilter, LetsInWhatCanAnswerAnEchoAndNothingElse)
{
    using namespace echo_test;
    const std::uint32_t mask = platform::sys::RawIcmpFilterMask();
    const auto r = Request();
    const struct {
        std::uint8_t Type;
        const char* What;
        bool Passes;
    } cases[] = {
        {0, "echo reply", true},
        {3, "destination unreachable", true},
        {11, "time exceeded", true},
        {4, "source quench", false},
        {5, "redirect", false},
        {8, "echo request: our own, looped back when we probe ourselves", false},
        {9, "router advertisement", false},
        {10, "router solicitation", false},
        {12, "parameter problem", false},
        {13, "timestamp", false},
        {14, "timestamp reply", false},
        {17, "address mask request", false},
        {31, "last type the mask covers", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ((mask >> c.Type & 1u) == 0, c.Passes);
        // The same verdict from the matcher, on the message of that type about our request.
        const Bytes packet = c.Type == 0 || c.Type == 8
                                 ? Ip(Probed, Scanner, Icmp(c.Type, 0, r.Identifier, r.Sequence, r.Data))
                                 : Error(Probed, c.Type, 1, r);
        const auto verdict = platform::net::MatchRawPacket(packet.data(), packet.size(), r);
        EXPECT_EQ(verdict.What != platform::net::EchoVerdict::Ignore, c.Passes);
    }
    // Every type the table leaves out is kept out as well.
    std::uint32_t passing = 0;
    for (const auto& c : cases)
        if (c.Passes)
            passing |= 1u << c.Type;
    EXPECT_EQ(~mask, passing);
}

// A raw socket opened through the opener, a datagram socket pair standing for it (each datagram one IP packet as
// the raw socket receives it); sending on it fails, as sendto to an IPv4 address does on a Unix socket, but only
// after what queued before the request has been read away.
class RawSocketQueue : public ::testing::Test {
protected:
    RawSocketQueue()
    {
        int pair[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair), 0);
        m_network = platform::sys::Descriptor(pair[0]);
        std::uint32_t failure = 0;
        m_socket = IcmpSocket::Open(failure, [&](int, int type, int) {
            if ((type & ~SOCK_CLOEXEC) == SOCK_DGRAM) {
                errno = EACCES;  // no ping socket: the raw one
                return -1;
            }
            return pair[1];
        });
        EXPECT_TRUE(m_socket && m_socket->Type() == EchoSocket::Kind::Raw);
    }

    void Arrive(const echo_test::Bytes& packet)
    {
        ASSERT_EQ(::send(m_network.Get(), packet.data(), packet.size(), MSG_DONTWAIT),
                  static_cast<ssize_t>(packet.size()));
    }
    // What the echo reads from the socket, in order, until it is empty.
    std::vector<echo_test::Bytes> Read()
    {
        std::vector<echo_test::Bytes> read;
        int error = 0;
        while (const auto arrival = m_socket->Receive(error))
            read.push_back(arrival->Bytes);
        EXPECT_EQ(error, EAGAIN);
        return read;
    }

    std::unique_ptr<IcmpSocket> m_socket;

private:
    platform::sys::Descriptor m_network;
};

TEST_F(RawSocketQueue, WhatQueuedBeforeTheRequestIsGoneOnceItIsSent)
{
    using namespace echo_test;
    const auto r = Request();
    // Before the request: other pings' replies, and errors about requests that are not this one (an earlier
    // probe's, whose unreachable came late), as many as a receive buffer holds in a busy moment.
    EchoRequest earlier = r;
    earlier.Sequence--;
    for (int i = 0; i < 50; ++i)
        Arrive(Ip(Other, Scanner, Icmp(0, 0, static_cast<std::uint16_t>(r.Identifier + 1 + i), 1, r.Data)));
    Arrive(Error(Scanner, 3, 1, earlier));

    const auto message = platform::net::EchoRequestMessage(r, true);
    m_socket->Send(r.Destination, message);
    // What arrives after the request is read, and only that.
    const Bytes reply = Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data));
    Arrive(reply);
    const std::vector<Bytes> read = Read();
    ASSERT_EQ(read.size(), 1u) << "what queued before the request is still read after it";
    EXPECT_EQ(read[0], reply);
}

}  // namespace
