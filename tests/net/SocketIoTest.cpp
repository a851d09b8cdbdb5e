// What the socket layer makes of what Qt's sockets report: when a wait has only run out of time and may be made
// again, and when a read that gave nothing is a failure.
#include <gtest/gtest.h>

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
