// Sockets start-up, resolution and echo against scripted answers.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"
#include "probes/modIP.h"

using platform::FakePlatform;
using platform::NameSource;

namespace {

// This is placed in the error text before a call, so a message that was left alone can be told
// apart from one that was set to empty.
const QString Untouched = QStringLiteral("untouched");

// Counts exact entries in the call log, such as "startup 257" (257 is 0x0101) or "cleanup".
std::size_t CountOf(const FakePlatform& os, const std::string& call)
{
    return std::count(os.Calls.begin(), os.Calls.end(), call);
}

// Result is the start-up's return code, Version the granted version word and MaxSockets the
// reported count.
struct StartCase {
    const char* Label;
    int Result;
    std::uint16_t Version;
    std::int16_t MaxSockets;
    bool Ready;
    QString Message;      // the error text afterwards
    std::size_t Cleanups;  // every successful start-up is balanced, a failed one is not
};

// With this overload, gtest prints only the label of a failing parameter instead of dumping its
// bytes.
void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.Label;
}

class StartSocketsTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartSocketsTest, GrantDecidesReadinessAndMessage)
{
    const StartCase& c = GetParam();
    FakePlatform os;
    os.Grant = {c.Result, c.Version, c.MaxSockets};
    QString error = Untouched;

    // StartSockets writes the error text only when it refuses, so every ready case expects
    // Untouched.
    EXPECT_EQ(modIP::StartSockets(os, error), c.Ready);
    EXPECT_EQ(error, c.Message);
    // Each call starts the stack exactly once, whatever is granted.
    EXPECT_EQ(CountOf(os, "startup 257"), 1u);
    // A grant that is refused after a successful start-up is cleaned up inside StartSockets (1). A
    // ready grant leaves its clean-up to the caller (0), and a failed start-up owes none.
    EXPECT_EQ(CountOf(os, "cleanup"), c.Cleanups);
    // No path through the start-up logs anything.
    EXPECT_TRUE(os.Logged.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Grants, StartSocketsTest,
    ::testing::Values(
        StartCase{"v1_1", 0, 0x0101, 100, true, Untouched, 0},
        StartCase{"v1_2", 0, 0x0201, 100, true, Untouched, 0},
        StartCase{"v2_0", 0, 0x0002, 100, true, Untouched, 0},
        StartCase{"v1_0", 0, 0x0001, 100, false,
                  QStringLiteral("Sockets version 1.0 is not supported by 32-bit Windows Sockets."), 1},
        StartCase{"v0_9", 0, 0x0900, 100, false,
                  QStringLiteral("Sockets version 0.9 is not supported by 32-bit Windows Sockets."), 1},
        StartCase{"count0_anyVersion", 0, 0x0001, 0, false, QStringLiteral("No hay sockets disponibles..."), 1},
        StartCase{"count32768", 0, 0x0101, static_cast<std::int16_t>(32768), false,
                  QStringLiteral("No hay sockets disponibles..."), 1},
        StartCase{"count1", 0, 0x0101, 1, true, Untouched, 0},
        StartCase{"startupFails", 10091, 0x0101, 100, false, QStringLiteral("Windows Socket no responde..."), 0}),
    [](const auto& info) { return std::string(info.param.Label); });

// LowByte takes bits 0 to 7 and HighByte bits 8 to 15, so 0x0201 splits into 1 and 2 and 0xFFFF
// into 255 twice.
TEST(ByteSplit, VersionWordIsMajorLowMinorHigh)
{
    EXPECT_EQ(modIP::LowByte(0x0201), 1);
    EXPECT_EQ(modIP::HighByte(0x0201), 2);
    EXPECT_EQ(modIP::LowByte(0xFFFF), 255);
    EXPECT_EQ(modIP::HighByte(0xFFFF), 255);
}

TEST(StopSockets, OnlyAFailedCleanupIsLogged)
{
    FakePlatform os;
    // By default a clean-up succeeds, so this first stop logs nothing; a CleanupResult of -1 then
    // makes the second stop log exactly one line.
    modIP::StopSockets(os);
    EXPECT_TRUE(os.Logged.empty());
    os.CleanupResult = -1;
    modIP::StopSockets(os);
    EXPECT_EQ(os.Logged, std::vector<std::string>{"Socket error durante la limpieza..."});
}

// Every probe brackets its work with the sockets stack; start-ups and clean-ups must pair up whatever is granted.
struct ProbeCase {
    const char* Label;
    // The probe's result is thrown away, because only the start-up and clean-up counts matter
    // here.
    std::function<void(FakePlatform&)> Call;
};

void PrintTo(const ProbeCase& c, std::ostream* out)
{
    *out << c.Label;
}
struct GrantCase {
    const char* Label;
    platform::SocketsGrant Grant;
    // noSockets and oldVersion start up and are then refused; StartSockets already cleaned those
    // up, so the probe must not do it a second time.
    bool StartsOk;  // WSAStartup itself succeeded, so one clean-up is owed
};

void PrintTo(const GrantCase& c, std::ostream* out)
{
    *out << c.Label;
}

// Combine runs each of the five probes against each of the four grants, twenty tests in all.
class SocketsBalanceTest : public ::testing::TestWithParam<std::tuple<ProbeCase, GrantCase>> {};

TEST_P(SocketsBalanceTest, EverySuccessfulStartupIsCleanedUpOnce)
{
    const auto& [probe, grant] = GetParam();
    FakePlatform os;
    os.Grant = grant.Grant;
    // These names exist so that a probe reaching the resolver finds an answer, whatever the grant.
    os.ForwardNames["scanner"] = {198, 18, 0, 10};
    os.ReverseNames["198.18.0.10"] = "scanner.lab";

    probe.Call(os);

    EXPECT_EQ(CountOf(os, "startup 257"), 1u);
    EXPECT_EQ(CountOf(os, "cleanup"), grant.StartsOk ? 1u : 0u);
    EXPECT_TRUE(os.Logged.empty()) << "no clean-up error may be logged for a start-up that never happened";
}

INSTANTIATE_TEST_SUITE_P(
    Probes, SocketsBalanceTest,
    ::testing::Combine(
        ::testing::Values(
            ProbeCase{"ResolveLocal",
                      [](FakePlatform& os) {
                          // The error text is ignored; only the sockets balance is under test.
                          QString e;
                          modIP::ResolveHostAddress(os, {}, e);
                      }},
            ProbeCase{"ResolveUnknown",
                      [](FakePlatform& os) {
                          QString e;
                          modIP::ResolveHostAddress(os, QStringLiteral("nobody"), e);
                      }},
            ProbeCase{"ReverseKnown",
                      [](FakePlatform& os) { modIP::ResolveAddressName(os, QStringLiteral("198.18.0.10")); }},
            ProbeCase{"ReverseNoAddress",
                      [](FakePlatform& os) { modIP::ResolveAddressName(os, QStringLiteral("x.y")); }},
            ProbeCase{"Echo",
                      [](FakePlatform& os) {
                          modIP::EchoReply reply{};
                          modIP::EchoHost(os, QStringLiteral("198.18.0.10"), reply);
                      }}),
        ::testing::Values(GrantCase{"granted", {0, 0x0101, 100}, true},
                          GrantCase{"startupFails", {10091, 0, 0}, false},
                          GrantCase{"noSockets", {0, 0x0101, 0}, true},
                          GrantCase{"oldVersion", {0, 0x0001, 100}, true})),
    [](const auto& info) {
        // Gives names such as ResolveLocal_startupFails.
        return std::string(std::get<0>(info.param).Label) + "_" + std::get<1>(info.param).Label;
    });

// Even when the start-up fails with 10091, EchoHost still returns 0 for a host that answers, so
// the echo does not hang on sockets readiness.
TEST(EchoHost, StillProbesWhenSocketsRefuse)
{
    FakePlatform os;
    os.Grant = {10091, 0, 0};
    modIP::EchoReply reply{};
    os.AddHost("198.18.0.21", {2, 0, 0, 0, 0, 0x21});
    EXPECT_EQ(modIP::EchoHost(os, QStringLiteral("198.18.0.21"), reply), 0);
}

struct ForwardCase {
    const char* Label;
    QString Name;
    // This is compared with the call log, so it must be the exact bytes that were resolved.
    std::string Resolved;  // the name handed to the resolver ("" for none expected)
    QString Expected;
};

void PrintTo(const ForwardCase& c, std::ostream* out)
{
    *out << c.Label;
}

class ResolveHostAddressTest : public ::testing::TestWithParam<ForwardCase> {};

// Every case, the unknown name included, expects exactly one resolve call, the error text
// untouched and one clean-up.
TEST_P(ResolveHostAddressTest, ResolvesTheCleanedName)
{
    const ForwardCase& c = GetParam();
    FakePlatform os;
    os.HostName = "scanner";
    os.ForwardNames["scanner"] = {198, 18, 0, 10};
    os.ForwardNames["alpha"] = {10, 0, 0, 5};
    // Entries for "\talpha", "" and 256 'a's let each case prove which form reached the resolver:
    // whether a tab was trimmed, whether an all-blank name was sent as empty rather than replaced
    // by the local name, and where a long name was cut.
    os.ForwardNames["\talpha"] = {10, 0, 0, 6};
    os.ForwardNames[""] = {127, 0, 0, 1};
    os.ForwardNames[std::string(256, 'a')] = {192, 168, 1, 7};
    os.ForwardNames["Ñandú"] = {198, 18, 0, 99};  // the resolver takes UTF-8 bytes
    QString error = Untouched;

    EXPECT_EQ(modIP::ResolveHostAddress(os, c.Name, error), c.Expected);
    EXPECT_EQ(os.CallsStartingWith("resolve "), std::vector<std::string>{"resolve " + c.Resolved});
    EXPECT_EQ(error, Untouched);
    EXPECT_EQ(CountOf(os, "cleanup"), 1u);
}

// "  alpha   " is resolved as alpha, but "\talpha " keeps its tab and loses only the space, so
// only spaces are trimmed. "   " becomes "" rather than the local name scanner. 300 a's are cut to
// 256. An unknown name gives an empty string and no error text.
INSTANTIATE_TEST_SUITE_P(
    Names, ResolveHostAddressTest,
    ::testing::Values(ForwardCase{"emptyIsLocalHost", {}, "scanner", QStringLiteral("198.18.0.10")},
                      ForwardCase{"spacesTrimmed", QStringLiteral("  alpha   "), "alpha", QStringLiteral("10.0.0.5")},
                      ForwardCase{"onlySpacesTrimmed", QStringLiteral("\talpha "), "\talpha",
                                  QStringLiteral("10.0.0.6")},
                      ForwardCase{"allSpacesIsEmptyNotLocal", QStringLiteral("   "), "", QStringLiteral("127.0.0.1")},
                      ForwardCase{"cutTo256", QString(300, u'a'), std::string(256, 'a'),
                                  QStringLiteral("192.168.1.7")},
                      ForwardCase{"nonAscii", QStringLiteral(u"Ñandú"), "Ñandú",
                                  QStringLiteral("198.18.0.99")},
                      ForwardCase{"unknown", QStringLiteral("nobody"), "nobody", QString()}),
    [](const auto& info) { return std::string(info.param.Label); });

// Each byte prints in decimal without padding, and a zero byte prints as a single 0.
TEST(ResolveHostAddress, DottedTextHasNoLeadingZeros)
{
    FakePlatform os;
    for (const auto& [bytes, text] : std::vector<std::pair<std::vector<std::uint8_t>, QString>>{
             {{10, 0, 0, 5}, QStringLiteral("10.0.0.5")},
             {{192, 168, 1, 7}, QStringLiteral("192.168.1.7")},
             {{0, 255, 9, 100}, QStringLiteral("0.255.9.100")}}) {
        // The same key is reassigned on each pass, so the one fake answers with each byte set in
        // turn.
        os.ForwardNames["host"] = bytes;
        QString error;
        EXPECT_EQ(modIP::ResolveHostAddress(os, QStringLiteral("host"), error), text);
    }
}

// With no local host name, the call gives an empty result and a message ending in CRLF. It never
// reaches the resolver, yet still cleans up once.
TEST(ResolveHostAddress, UnknownLocalNameGivesMessage)
{
    FakePlatform os;
    os.HostName.reset();
    QString error = Untouched;
    EXPECT_EQ(modIP::ResolveHostAddress(os, {}, error), QString());
    EXPECT_EQ(error, QStringLiteral("No puedo conseguir el Host Name...\r\n"));
    EXPECT_TRUE(os.CallsStartingWith("resolve ").empty());
    EXPECT_EQ(CountOf(os, "cleanup"), 1u);
}

struct ReverseCase {
    const char* Label;
    QString Address;
    std::string NameGiven;  // what the resolver answers for 198.18.0.21
    QString Expected;
    bool Asked;  // whether the resolver was asked at all
    // With these defaults, a case that names no sources expects NameSource::None to come back.
    NameSource SourceGiven = NameSource::Mdns;  // which service the resolver says answered
    NameSource ExpectedSource = NameSource::None;
};

void PrintTo(const ReverseCase& c, std::ostream* out)
{
    *out << c.Label;
}

class ResolveAddressNameTest : public ::testing::TestWithParam<ReverseCase> {};

TEST_P(ResolveAddressNameTest, NameAsTheResolverGivesIt)
{
    const ReverseCase& c = GetParam();
    FakePlatform os;
    os.ReverseNames["198.18.0.21"] = c.NameGiven;
    os.ReverseSources["198.18.0.21"] = c.SourceGiven;

    // A function that left the source unchanged would fail every case that expects None.
    NameSource source = NameSource::WsDiscovery;  // anything but the expected value
    EXPECT_EQ(modIP::ResolveAddressName(os, c.Address, source), c.Expected);
    EXPECT_EQ(source, c.ExpectedSource);
    // Only text that is no address skips the resolver.
    EXPECT_EQ(os.CallsStartingWith("reverse ").size(), c.Asked ? 1u : 0u);
    EXPECT_EQ(CountOf(os, "cleanup"), 1u);
    // The short form answers the same name.
    EXPECT_EQ(modIP::ResolveAddressName(os, c.Address), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ResolveAddressNameTest,
    ::testing::Values(
        ReverseCase{"named", QStringLiteral("198.18.0.21"), "alpha.lab", QStringLiteral("alpha.lab"), true,
                    NameSource::HostsOrDns, NameSource::HostsOrDns},
        ReverseCase{"namedByMdns", QStringLiteral("198.18.0.21"), "alpha.local", QStringLiteral("alpha.local"), true,
                    NameSource::Mdns, NameSource::Mdns},
        ReverseCase{"namedByNetbios", QStringLiteral("198.18.0.21"), "ALPHA", QStringLiteral("ALPHA"), true,
                    NameSource::Netbios, NameSource::Netbios},
        ReverseCase{"keptAsGiven", QStringLiteral("198.18.0.21"), " Alpha.LAB ", QStringLiteral(" Alpha.LAB "),
                    true, NameSource::Mdns, NameSource::Mdns},
        ReverseCase{"utf8", QStringLiteral("198.18.0.21"), "\xc3\xb1u.lab", QStringLiteral(u"ñu.lab"), true,
                    NameSource::Mdns, NameSource::Mdns},
        ReverseCase{"noReverseEntry", QStringLiteral("198.18.0.22"), "alpha.lab", QString(), true},
        ReverseCase{"emptyName", QStringLiteral("198.18.0.21"), "", QString(), true},
        ReverseCase{"endsAtNul", QStringLiteral("198.18.0.21"), std::string("ab\0cd", 5), QStringLiteral("ab"),
                    true, NameSource::Netbios, NameSource::Netbios},
        ReverseCase{"nulFirstIsNoName", QStringLiteral("198.18.0.21"), std::string("\0cd", 3), QString(), true},
        ReverseCase{"controlCharactersMadeVisible", QStringLiteral("198.18.0.21"), "evil\r\nROW x|y\t\x7f",
                    QStringLiteral(u"evil\uFFFD\uFFFDROW x|y\uFFFD\uFFFD"), true, NameSource::Mdns,
                    NameSource::Mdns},
        // A hosts-file line may carry any bytes: line breaks outside ASCII, bidi controls, broken UTF-8.
        ReverseCase{"separatorsAndBidiMadeVisible", QStringLiteral("198.18.0.21"),
                    "a\xe2\x80\xa8" "b\xc2\x85" "c\xe2\x80\xaetxt.exe\xe2\x81\xa6",
                    QStringLiteral(u"a\uFFFDb\uFFFDc\uFFFDtxt.exe\uFFFD"), true, NameSource::HostsOrDns,
                    NameSource::HostsOrDns},
        ReverseCase{"invalidUtf8MadeVisible", QStringLiteral("198.18.0.21"), "bad\xff\xc3",
                    QStringLiteral(u"bad\uFFFD\uFFFD"), true, NameSource::HostsOrDns, NameSource::HostsOrDns},
        ReverseCase{"notAnAddress", QStringLiteral("alpha"), "alpha.lab", QString(), false},
        ReverseCase{"allOnesIsNoAddress", QStringLiteral("255.255.255.255"), "alpha.lab", QString(), false}),
    [](const auto& info) { return std::string(info.param.Label); });

// An echo result after an optional earlier call on the same record.
struct EchoCase {
    const char* Label;
    std::optional<FakePlatform::EchoScript> Before;
    FakePlatform::EchoScript Now;
    std::int32_t Expected;
};

void PrintTo(const EchoCase& c, std::ostream* out)
{
    *out << c.Label;
}

class EchoHostTest : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoHostTest, ResultIsZeroOnlyForAnAnswer)
{
    const EchoCase& c = GetParam();
    FakePlatform os;
    modIP::EchoReply reply{};
    if (c.Before) {
        os.Echoes["198.18.0.20"] = *c.Before;
        // The earlier result is not checked; only its effect on the record matters.
        modIP::EchoHost(os, QStringLiteral("198.18.0.20"), reply);
    }
    os.Echoes["198.18.0.21"] = c.Now;

    EXPECT_EQ(modIP::EchoHost(os, QStringLiteral("198.18.0.21"), reply), c.Expected);
}

using Script = FakePlatform::EchoScript;
// With no reply, the result is the negated status left in the record. A zero status, fresh or left
// by an answer, reads as the same -11010 that a written EchoTimedOut gives, but a stale
// unreachable status gives -11003. A reply carrying an error status returns that status as a
// positive number, and an answer after silence returns 0 again.
INSTANTIATE_TEST_SUITE_P(
    Replies, EchoHostTest,
    ::testing::Values(
        EchoCase{"answered", std::nullopt, Script{1, platform::EchoSuccess, 1}, 0},
        EchoCase{"replyWithErrorStatus", std::nullopt, Script{1, platform::EchoHostUnreachable, 1}, 11003},
        EchoCase{"silentWritesStatus", std::nullopt, Script{0, platform::EchoTimedOut, 200}, -11010},
        EchoCase{"silentWritesNothingOnFreshRecord", std::nullopt, Script{0, std::nullopt, 200}, -11010},
        EchoCase{"silentWritesNothingAfterAnswer", Script{1, platform::EchoSuccess, 1}, Script{0, std::nullopt, 200},
                 -11010},
        EchoCase{"silentWritesNothingAfterUnreachable", Script{0, platform::EchoHostUnreachable, 1},
                 Script{0, std::nullopt, 200}, -11003},
        EchoCase{"answeredAfterSilence", Script{0, platform::EchoTimedOut, 200}, Script{1, platform::EchoSuccess, 1},
                 0}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(EchoHost, SendsEchoThisAndKeepsWhatTheServiceLeftAlone)
{
    FakePlatform os;
    os.Echoes["198.18.0.21"] = Script{1, platform::EchoSuccess, 1};
    modIP::EchoReply reply{};
    // Preset values that must survive show that EchoHost does not reset the fields the service
    // left alone.
    reply.Ttl = 77;
    reply.RoundTripTime = 5;

    EXPECT_EQ(modIP::EchoHost(os, QStringLiteral("198.18.0.21"), reply), 0);
    EXPECT_EQ(reply.Status, 0u);
    // The first eight payload bytes are the text that was sent.
    EXPECT_EQ(std::string(reply.Data.data(), 8), "EchoThis");
    EXPECT_EQ(reply.Ttl, 77);
    EXPECT_EQ(reply.RoundTripTime, 5u);
}

TEST(EchoHost, TextThatIsNoAddressGoesToAllOnes)
{
    FakePlatform os;
    modIP::EchoReply reply{};
    EXPECT_NE(modIP::EchoHost(os, QStringLiteral("alpha"), reply), 0);
    EXPECT_EQ(os.CallsStartingWith("echo "), std::vector<std::string>{"echo 255.255.255.255"});
}

}  // namespace
