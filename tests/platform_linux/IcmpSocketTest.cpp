// Which ICMP socket the echo gets for each errno the kernel may give, through a scripted socket opener: the raw
// socket as the fallback, and the no-permission status the window tells the user about, all without root.
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/IcmpSocket.h"

using platform::net::EchoSocket;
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

}  // namespace
