// Which received ICMP messages count as the answer to our echo request, on both socket kinds.
#include <gtest/gtest.h>

#include "tests/echo/Packets.h"
#include "tests/support/ExactBytes.h"

using platform::net::EchoRequest;
using platform::net::EchoVerdict;
using platform::net::MatchPingSocketMessage;
using platform::net::MatchRawPacket;
using test_support::ExactBytes;

namespace {

using namespace echo_test;

// Runs a whole IP packet, as a raw socket hands it over, through MatchRawPacket. It is always
// matched against the fixture's request, so each case only has to vary the packet.
EchoVerdict Raw(const Bytes& packet)
{
    return MatchRawPacket(packet.data(), packet.size(), Request());
}

// A reply counts only when every check passes: it comes from the request's destination, has type 0
// and code 0, and carries our identifier, our sequence and exactly our data. An error counts only
// when it quotes our request to our destination. Type 8 echo requests are ignored even when every
// other field matches, whichever way they travel.
TEST(RawSocketMatch, OnlyOurReplyFromTheProbedHostCounts)
{
    const auto r = Request();
    struct Case {
        const char* What;
        Bytes Packet;
        EchoVerdict::Kind Expected;
    };
    // Copies of the request that differ in one field, the sequence or the destination, so that
    // Error quotes a request that is not ours.
    EchoRequest otherSequence = r;
    otherSequence.Sequence++;
    EchoRequest elsewhere = r;
    elsewhere.Destination = Other;
    // With 4 option bytes the header is 24 bytes long, and its first byte gives a header length of
    // 6 words. The matcher must therefore find the ICMP message after the header length the packet
    // states, not at a fixed 20. Data must match in full: the same length with other bytes, 4
    // bytes short, or 1 byte more is each ignored. The time exceeded error comes from a third
    // address, so an error's sender need not be the probed host.
    const Case cases[] = {
        {"our reply", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data)), EchoVerdict::Reply},
        {"our reply, IP options", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data), 64, 4),
         EchoVerdict::Reply},
        {"our own request looped back", Ip(Scanner, Probed, Icmp(8, 0, r.Identifier, r.Sequence, r.Data)),
         EchoVerdict::Ignore},
        {"request from the probed host", Ip(Probed, Scanner, Icmp(8, 0, r.Identifier, r.Sequence, r.Data)),
         EchoVerdict::Ignore},
        {"reply from another host", Ip(Other, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data)),
         EchoVerdict::Ignore},
        {"another identifier", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier + 1, r.Sequence, r.Data)),
         EchoVerdict::Ignore},
        {"another sequence", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence + 1, r.Data)),
         EchoVerdict::Ignore},
        {"other data", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, "EchoThat")), EchoVerdict::Ignore},
        {"data cut short", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, "Echo")), EchoVerdict::Ignore},
        {"data with more behind", Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, "EchoThis!")),
         EchoVerdict::Ignore},
        {"reply with a non-zero code", Ip(Probed, Scanner, Icmp(0, 1, r.Identifier, r.Sequence, r.Data)),
         EchoVerdict::Ignore},
        {"unreachable about our request", Error(Scanner, 3, 1, r), EchoVerdict::Error},
        {"unreachable about another sequence", Error(Scanner, 3, 1, otherSequence), EchoVerdict::Ignore},
        {"unreachable about another destination", Error(Scanner, 3, 1, elsewhere), EchoVerdict::Ignore},
        {"time exceeded about our request", Error(platform::net::InetAddr("198.18.7.1"), 11, 0, r), EchoVerdict::Error},
        {"redirect", Ip(Probed, Scanner, Icmp(5, 1, 0, 0, "")), EchoVerdict::Ignore},
    };
    // Each case's label goes into the failure message, so a failing row names itself.
    for (const auto& c : cases)
        EXPECT_EQ(Raw(c.Packet).What, c.Expected) << c.What;
}

TEST(RawSocketMatch, ReplyCarriesSenderTtlAndData)
{
    const auto r = Request();
    // A TTL of 63 differs from Ip's default of 64, so the verdict's Ttl must be read from the
    // packet.
    const auto v = Raw(Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data), 63));
    ASSERT_EQ(v.What, EchoVerdict::Reply);
    EXPECT_EQ(v.Source, Probed);
    EXPECT_EQ(v.Ttl, 63);
    EXPECT_EQ(v.Data, "EchoThis");
}

// Each type and code pair in IcmpErrors goes through a complete quoted error. The expected status
// is checked both on the verdict and on StatusOfIcmpError called directly, so the two mappings
// cannot drift apart.
TEST(RawSocketMatch, ErrorsMapToEchoStatuses)
{
    const auto r = Request();
    for (const auto& c : IcmpErrors) {
        const auto verdict = Raw(Error(Scanner, c.Type, c.Code, r));
        // The int casts make the uint8_t values print as numbers rather than as characters.
        EXPECT_EQ(verdict.What, EchoVerdict::Error) << int(c.Type) << "/" << int(c.Code);
        EXPECT_EQ(verdict.Status, c.Status) << int(c.Type) << "/" << int(c.Code);
        EXPECT_EQ(platform::net::StatusOfIcmpError(c.Type, c.Code), c.Status) << int(c.Type) << "/" << int(c.Code);
    }
}

TEST(RawSocketMatch, AnErrorQuotingAPacketThatIsNotIcmpIsNotOurs)
{
    // A UDP datagram to the probed host whose first bytes happen to read as our request.
    const auto r = Request();
    // Error keeps the same 8 quoted bytes and changes only the protocol byte of the quoted IP
    // header. A quote counts only when that byte is ICMP's, as the same 3/3 error with
    // ProtocolIcmp shows below.
    for (const std::uint8_t protocol : {ProtocolUdp, ProtocolTcp, std::uint8_t(0)})
        EXPECT_EQ(Raw(Error(Scanner, 3, 3, r, protocol)).What, EchoVerdict::Ignore) << int(protocol);
    EXPECT_EQ(Raw(Error(Scanner, 3, 3, r, ProtocolIcmp)).What, EchoVerdict::Error);
}

TEST(RawSocketMatch, TruncatedOrMalformedPacketsAreIgnored)
{
    const auto r = Request();
    const Bytes reply = Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data));
    // Every prefix of a valid reply, from 0 bytes up to one byte short, must be ignored rather
    // than read as part of a reply.
    for (std::size_t size = 0; size < reply.size(); ++size) {
        const ExactBytes cut(reply, size);
        EXPECT_EQ(MatchRawPacket(cut.data(), cut.size(), r).What, EchoVerdict::Ignore) << size;
    }
    Bytes badHeader = reply;
    // 0x4F gives version 4 and a header length of 15 words, that is 60 bytes, while the packet
    // holds only 20 + 8 + 8 = 36.
    badHeader[0] = 0x4F;  // header longer than the packet
    EXPECT_EQ(Raw(badHeader).What, EchoVerdict::Ignore);
    // The error is 20 outer header bytes + 8 ICMP bytes + 20 quoted header bytes + 8 quoted bytes
    // = 56. Its prefixes include cuts inside the quote, and none may yield an error.
    const Bytes error = Error(Scanner, 3, 1, r);
    for (std::size_t size = 0; size < error.size(); ++size) {
        const ExactBytes cut(error, size);
        EXPECT_EQ(MatchRawPacket(cut.data(), cut.size(), r).What, EchoVerdict::Ignore) << size;
    }
}

// A ping socket hands over the ICMP message with no IP header, and the sender comes separately.
// The messages carry identifier 0x9999 rather than the request's, yet the first case is still a
// reply. With no data at all, the request's 8 data bytes are missing, so "header only" fails.
TEST(PingSocketMatch, SequencePayloadAndSenderDecide)
{
    const auto r = Request();
    struct Case {
        const char* What;
        Bytes Message;
        std::uint32_t From;
        EchoVerdict::Kind Expected;
    };
    // The kernel rewrites the identifier to the socket's own, so it does not take part.
    const Case cases[] = {
        {"our reply", Icmp(0, 0, 0x9999, r.Sequence, r.Data), Probed, EchoVerdict::Reply},
        {"from another host", Icmp(0, 0, 0x9999, r.Sequence, r.Data), Other, EchoVerdict::Ignore},
        {"another sequence", Icmp(0, 0, 0x9999, r.Sequence + 1, r.Data), Probed, EchoVerdict::Ignore},
        {"other data", Icmp(0, 0, 0x9999, r.Sequence, "echothis"), Probed, EchoVerdict::Ignore},
        {"not a reply", Icmp(8, 0, 0x9999, r.Sequence, r.Data), Probed, EchoVerdict::Ignore},
        {"header only", Icmp(0, 0, 0x9999, r.Sequence, ""), Probed, EchoVerdict::Ignore},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchPingSocketMessage(c.Message.data(), c.Message.size(), c.From, r).What, c.Expected) << c.What;
    // The sender is fixed to the probed host, so only the length decides these cuts.
    const Bytes reply = Icmp(0, 0, 0x9999, r.Sequence, r.Data);
    for (std::size_t size = 0; size < reply.size(); ++size) {
        const ExactBytes cut(reply, size);
        EXPECT_EQ(MatchPingSocketMessage(cut.data(), cut.size(), Probed, r).What, EchoVerdict::Ignore) << size;
    }
}

TEST(InternetChecksum, MatchesTheWorkedExampleAndOddLengths)
{
    // RFC 1071's example: the one's complement sum of these bytes is 0xDDF2.
    const Bytes even{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    // The words 0x0001 + 0xF203 + 0xF4F5 + 0xF6F7 add up to 0x2DDF0, which folds to 0xDDF2. The
    // checksum is its one's complement, 0x220D.
    EXPECT_EQ(platform::net::InternetChecksum(even.data(), even.size()), 0x220D);
    // A message that carries its own checksum sums to zero, also with an odd length.
    Bytes odd = Icmp(8, 0, 0x1234, 7, "Odd");
    const auto sum = platform::net::InternetChecksum(odd.data(), odd.size());
    // The sum is stored big-endian at offsets 2 and 3, where the ICMP header keeps its checksum.
    odd[2] = std::uint8_t(sum >> 8);
    odd[3] = std::uint8_t(sum);
    EXPECT_EQ(platform::net::InternetChecksum(odd.data(), odd.size()), 0);
}

}  // namespace
