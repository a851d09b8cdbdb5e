// What the socket layer makes of what Qt's sockets report: when a wait has only run out of time and may be made
// again, and when a read that gave nothing is a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/net/InetAddr.h"
#include "platform/net/SocketIo.h"

using namespace platform::net;

TEST(SocketIo, AWaitThatReturnedNothingFailsOnlyWhenQtClosedTheSocket)
{
    const struct {
        const char* what;
        bool happened;
        QAbstractSocket::SocketState state;
        WaitResult result;
    } cases[] = {
        {"readable", true, QAbstractSocket::BoundState, WaitResult::Ready},
        {"connected", true, QAbstractSocket::ConnectedState, WaitResult::Ready},
        {"time ran out on a bound socket", false, QAbstractSocket::BoundState, WaitResult::Deadline},
        {"time ran out on a connected socket", false, QAbstractSocket::ConnectedState, WaitResult::Deadline},
        {"an error or the peer's close: Qt closed it", false, QAbstractSocket::UnconnectedState, WaitResult::Failed},
        {"still connecting: nothing will come of it", false, QAbstractSocket::ConnectingState, WaitResult::Failed},
        {"closing", false, QAbstractSocket::ClosingState, WaitResult::Failed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaitOutcome(c.happened, c.state), c.result) << c.what;
}

TEST(SocketIo, AReadThatFoundTheSocketEmptyIsNoFailure)
{
    const struct {
        QAbstractSocket::SocketError error;
        bool nothing;
    } cases[] = {
        {QAbstractSocket::UnknownSocketError, true},
        {QAbstractSocket::TemporaryError, true},
        {QAbstractSocket::SocketTimeoutError, true},
        {QAbstractSocket::ConnectionRefusedError, false},  // a connected socket's peer port is closed
        {QAbstractSocket::NetworkError, false},
        {QAbstractSocket::RemoteHostClosedError, false},
        {QAbstractSocket::DatagramTooLargeError, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NothingToRead(c.error), c.nothing) << c.error;
}

TEST(SocketIo, AddressesCrossToQtInNetworkOrder)
{
    EXPECT_EQ(ToHostAddress(InetAddr("198.18.0.21")), QHostAddress(QStringLiteral("198.18.0.21")));
    EXPECT_EQ(NetworkAddress(QHostAddress(QStringLiteral("198.18.0.21"))), InetAddr("198.18.0.21"));
    EXPECT_FALSE(NetworkAddress(QHostAddress(QStringLiteral("fe80::1"))));
    EXPECT_FALSE(NetworkAddress(QHostAddress()));
}

TEST(SocketIo, QuestionsLeaveFromPortsDrawnAtRandomFromTheDynamicRange)
{
    // A port a forger can work out from the last one is a port it can answer on: 32 sockets held at once must spread
    // over the range (a run 49152, 49153, ... or the OS's next free port does not) in no order.
    const struct {
        const char* what;
        std::function<std::unique_ptr<QUdpSocket>()> open;
    } cases[] = {
        {"bound", [] { return OpenUdpSocketAtRandomPort(); }},
        // Nothing is sent: a connected datagram socket only records its peer.
        {"connected", [] { return ConnectUdpSocket(InetAddr("127.0.0.1"), 9); }},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<QUdpSocket>> held;
        std::vector<int> ports;
        for (int i = 0; i < 32; ++i) {
            held.push_back(c.open());
            ASSERT_TRUE(held.back()) << c.what;
            ports.push_back(held.back()->localPort());
        }
        for (const int port : ports) {
            EXPECT_GE(port, 49152) << c.what;
            EXPECT_LE(port, 65535) << c.what;
        }
        const auto [low, high] = std::minmax_element(ports.begin(), ports.end());
        EXPECT_GE(*high - *low, 4096) << c.what;
        EXPECT_FALSE(std::is_sorted(ports.begin(), ports.end())) << c.what;
        EXPECT_FALSE(std::is_sorted(ports.rbegin(), ports.rend())) << c.what;
    }
}
