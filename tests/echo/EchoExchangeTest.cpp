// The echo's whole wait loop against a scripted socket: what each sequence of arrivals leaves in the reply record.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>

#include "platform/linux/EchoExchange.h"
#include "platform/net/InetAddr.h"
#include "tests/echo/Packets.h"

using platform::EchoReplyBuffer;
using platform::sys::EchoArrival;
using platform::sys::EchoSocket;
using platform::sys::ExchangeEcho;
using platform::sys::QueuedEchoError;

namespace {

using namespace echo_test;

// One thing the socket has ready; what Receive or ReadQueuedError then gives.
struct Event {
    EchoSocket::Ready What = EchoSocket::Ready::Deadline;
    std::optional<EchoArrival> Arrival;
    std::optional<QueuedEchoError> Queued;
    int Error = 0;
};

class ScriptedSocket : public EchoSocket {
public:
    explicit ScriptedSocket(Kind kind, std::deque<Event> script = {}, int sendError = 0)
        : m_kind(kind), m_script(std::move(script)), m_sendError(sendError)
    {
    }

    Kind Type() const override { return m_kind; }
    int Send(std::uint32_t destination, const std::vector<std::uint8_t>& message) override
    {
        SentTo = destination;
        Sent = message;
        return m_sendError;
    }
    // Once the script is spent, the deadline has passed.
    Ready Wait(std::chrono::steady_clock::time_point) override
    {
        if (m_script.empty())
            return Ready::Deadline;
        m_current = m_script.front();
        m_script.pop_front();
        return m_current.What;
    }
    std::optional<EchoArrival> Receive(int& error) override
    {
        error = m_current.Error;
        return m_current.Arrival;
    }
    std::optional<QueuedEchoError> ReadQueuedError() override { return m_current.Queued; }

    std::uint32_t SentTo = 0;
    Bytes Sent;

private:
    Kind m_kind;
    std::deque<Event> m_script;
    int m_sendError;
    Event m_current;
};

Event PingMessage(const Bytes& icmp, std::uint32_t from, std::uint8_t ttl = 64)
{
    return {EchoSocket::Ready::Message, EchoArrival{icmp, from, ttl, 0}, std::nullopt, 0};
}

Event RawMessage(const Bytes& packet)
{
    return {EchoSocket::Ready::Message, EchoArrival{packet, 0, 0, 0}, std::nullopt, 0};
}

Event NoMessage(int error)
{
    return {EchoSocket::Ready::Message, std::nullopt, std::nullopt, error};
}

Event QueuedIcmpError(const EchoRequest& about, std::uint8_t type, std::uint8_t code)
{
    QueuedEchoError queued;
    queued.Request = Icmp(8, 0, about.Identifier, about.Sequence, about.Data);
    queued.FromIcmp = true;
    queued.IcmpType = type;
    queued.IcmpCode = code;
    return {EchoSocket::Ready::QueuedError, std::nullopt, queued, 0};
}

Event QueuedLocalError(const EchoRequest& about, int error)
{
    QueuedEchoError queued;
    queued.Request = Icmp(8, 0, about.Identifier, about.Sequence, about.Data);
    queued.LocalError = error;
    return {EchoSocket::Ready::QueuedError, std::nullopt, queued, 0};
}

Event PingReply(const EchoRequest& r, std::uint8_t ttl = 64)
{
    return PingMessage(Icmp(0, 0, 0x9999, r.Sequence, r.Data), r.Destination, ttl);
}

std::int64_t Silence(std::uint32_t status)
{
    return -std::int64_t{status};
}

// What a probe reads from the record afterwards, as the scans do: the status when a reply came, else its negation.
std::int64_t Result(std::uint32_t replies, const EchoReplyBuffer& reply)
{
    return replies ? std::int64_t{reply.Status} : -std::int64_t{reply.Status};
}

}  // namespace

// One record serves every probe of a scan: whatever the last probe left in it must not decide the next one.
TEST(EchoExchange, EachProbeOverOneRecordReadsOnlyItsOwnAnswer)
{
    const auto r = Request();
    const struct {
        const char* What;
        std::deque<Event> Script;
        std::int64_t Expected;
    } probes[] = {
        {"silent host", {}, Silence(platform::EchoTimedOut)},
        {"answering host after a silent one", {PingReply(r)}, 0},
        {"unreachable host", {QueuedIcmpError(r, 3, 1)}, Silence(platform::EchoHostUnreachable)},
        {"answering host after an unreachable one", {PingReply(r)}, 0},
        {"silent host after an answering one", {}, Silence(platform::EchoTimedOut)},
        {"answering host again", {PingReply(r)}, 0},
    };
    EchoReplyBuffer record{};
    for (const auto& probe : probes) {
        ScriptedSocket socket(EchoSocket::Kind::Ping, probe.Script);
        const auto replies = ExchangeEcho(socket, r, record, 200);
        EXPECT_EQ(Result(replies, record), probe.Expected) << probe.What;
    }
}

TEST(EchoExchange, WaitsPastWhatIsNotOursForTheReply)
{
    const auto r = Request();
    EchoRequest earlier = r;
    earlier.Sequence--;
    ScriptedSocket socket(EchoSocket::Kind::Ping,
                          {PingMessage(Icmp(0, 0, 0x9999, r.Sequence, r.Data), Other),  // another host
                           PingMessage(Icmp(0, 0, 0x9999, earlier.Sequence, r.Data), Probed),  // a late reply
                           NoMessage(EAGAIN),
                           QueuedIcmpError(earlier, 3, 1),  // about the previous request
                           NoMessage(EINTR),
                           PingReply(r, 63)});
    EchoReplyBuffer reply{};
    reply.Status = platform::EchoTimedOut;
    ASSERT_EQ(ExchangeEcho(socket, r, reply, 200), 1u);
    EXPECT_EQ(reply.Status, platform::EchoSuccess);
    EXPECT_EQ(reply.Address, Probed);
    EXPECT_EQ(reply.Ttl, 63);
    EXPECT_EQ(reply.DataSize, 8);
    EXPECT_EQ(std::string(reply.Data.data(), 8), "EchoThis");
}

// Past the deadline (here from the start) the wait reads what the socket still holds, the reply among it, but a
// stream of other messages ends it after a few looks.
TEST(EchoExchange, PastTheDeadlineWhatWasQueuedIsReadAndNoMore)
{
    const auto r = Request();
    const auto other = PingMessage(Icmp(0, 0, 0x9999, r.Sequence, r.Data), Other);
    for (const std::size_t others : {std::size_t{0}, std::size_t{3}, std::size_t{100}}) {
        std::deque<Event> script(others, other);
        script.push_back(PingReply(r));
        ScriptedSocket socket(EchoSocket::Kind::Ping, script);
        EchoReplyBuffer reply{};
        const auto replies = ExchangeEcho(socket, r, reply, 0);
        EXPECT_EQ(Result(replies, reply), others < 100 ? 0 : Silence(platform::EchoTimedOut)) << others;
    }
}

TEST(EchoExchange, FailuresBecomeEchoStatuses)
{
    const auto r = Request();
    const struct {
        const char* What;
        std::deque<Event> Script;
        int SendError;
        std::uint32_t Status;
    } cases[] = {
        {"send refused: no route to the host", {}, EHOSTUNREACH, platform::EchoHostUnreachable},
        {"send refused: network down", {}, ENETDOWN, platform::EchoNetUnreachable},
        {"send refused otherwise", {}, EPERM, platform::EchoGeneralFailure},
        {"nothing before the deadline", {}, 0, platform::EchoTimedOut},
        {"the wait itself failed", {Event{EchoSocket::Ready::Failed, std::nullopt, std::nullopt, 0}}, 0,
         platform::EchoGeneralFailure},
        {"network unreachable from the router", {QueuedIcmpError(r, 3, 0)}, 0,
         platform::EchoNetUnreachable},
        {"time exceeded", {QueuedIcmpError(r, 11, 0)}, 0, platform::EchoGeneralFailure},
        {"the local stack found no neighbour", {QueuedLocalError(r, EHOSTUNREACH)}, 0,
         platform::EchoHostUnreachable},
        {"the receive failed", {NoMessage(ENETUNREACH)}, 0, platform::EchoNetUnreachable},
    };
    for (const auto& c : cases) {
        ScriptedSocket socket(EchoSocket::Kind::Ping, c.Script, c.SendError);
        EchoReplyBuffer reply{};
        EXPECT_EQ(ExchangeEcho(socket, r, reply, 200), 0u) << c.What;
        EXPECT_EQ(reply.Status, c.Status) << c.What;
    }
}

// A ping socket's kernel sets identifier and checksum; on a raw socket the request must carry its own, and the
// reply is matched in the whole IP packet.
TEST(EchoExchange, RawSocketsSendAFinishedRequestAndReadWholePackets)
{
    const auto r = Request();
    ScriptedSocket raw(EchoSocket::Kind::Raw,
                       {RawMessage(Ip(Scanner, Probed, Icmp(8, 0, r.Identifier, r.Sequence, r.Data))),  // looped back
                        RawMessage(Ip(Probed, Scanner, Icmp(0, 0, r.Identifier, r.Sequence, r.Data), 62))});
    EchoReplyBuffer reply{};
    ASSERT_EQ(ExchangeEcho(raw, r, reply, 200), 1u);
    EXPECT_EQ(raw.SentTo, Probed);
    EXPECT_EQ(platform::net::InternetChecksum(raw.Sent.data(), raw.Sent.size()), 0);
    EXPECT_EQ(reply.Ttl, 62);

    ScriptedSocket ping(EchoSocket::Kind::Ping);
    ExchangeEcho(ping, r, reply, 200);
    ASSERT_GE(ping.Sent.size(), 4u);
    EXPECT_EQ(ping.Sent[2] | ping.Sent[3], 0);

    ScriptedSocket rawError(EchoSocket::Kind::Raw, {RawMessage(Error(platform::net::InetAddr("198.18.7.1"), 3, 1, r))});
    EXPECT_EQ(ExchangeEcho(rawError, r, reply, 200), 0u);
    EXPECT_EQ(reply.Status, platform::EchoHostUnreachable);
}

// A ping socket hands ICMP errors over on its error queue, type and code already parsed: every one maps as on a raw
// socket.
TEST(EchoExchange, EveryIcmpErrorOnEitherSocketEndsTheWaitWithItsStatus)
{
    const auto r = Request();
    for (const auto& c : IcmpErrors) {
        ScriptedSocket ping(EchoSocket::Kind::Ping, {QueuedIcmpError(r, c.Type, c.Code)});
        ScriptedSocket raw(EchoSocket::Kind::Raw, {RawMessage(Error(platform::net::InetAddr("198.18.7.1"), c.Type, c.Code, r))});
        for (EchoSocket* socket : {static_cast<EchoSocket*>(&ping), static_cast<EchoSocket*>(&raw)}) {
            EchoReplyBuffer reply{};
            EXPECT_EQ(ExchangeEcho(*socket, r, reply, 200), 0u) << int(c.Type) << "/" << int(c.Code);
            EXPECT_EQ(reply.Status, c.Status) << int(c.Type) << "/" << int(c.Code);
        }
    }
}
