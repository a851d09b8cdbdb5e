// MAC lookup and formatting against scripted neighbour answers.
#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"
#include "probes/modMac.h"

using platform::FakePlatform;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct FormatCase {
    const char* Label;
    // A missing sequence and an empty one both give "MAC Error"; any other length except six gives
    // an empty string.
    std::optional<Bytes> Sequence;
    QString Delimiter;
    QString Expected;
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.Label;
}

class FormatMacAddressTest : public ::testing::TestWithParam<FormatCase> {};

// Each byte becomes two uppercase hex digits, with the delimiter placed only between pairs.
TEST_P(FormatMacAddressTest, PairsJoinedByDelimiter)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(modMac::FormatMacAddress(c.Sequence, c.Delimiter), c.Expected);
}

const Bytes Six{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};

INSTANTIATE_TEST_SUITE_P(
    Sequences, FormatMacAddressTest,
    ::testing::Values(
        FormatCase{"dash", Six, QStringLiteral("-"), QStringLiteral("00-1B-2C-3D-4E-5F")},
        FormatCase{"emptyDelimiter", Six, QString(), QStringLiteral("001B2C3D4E5F")},
        FormatCase{"longDelimiter", Six, QStringLiteral(" :: "), QStringLiteral("00 :: 1B :: 2C :: 3D :: 4E :: 5F")},
        FormatCase{"smallBytesPadded", Bytes{0x0A, 0x01, 0x00, 0xFF, 0x10, 0xab}, QStringLiteral("-"),
                   QStringLiteral("0A-01-00-FF-10-AB")},
        FormatCase{"fourBytes", Bytes{1, 2, 3, 4}, QStringLiteral("-"), QString()},
        FormatCase{"fiveBytes", Bytes{1, 2, 3, 4, 5}, QStringLiteral("-"), QString()},
        FormatCase{"sevenBytes", Bytes{1, 2, 3, 4, 5, 6, 7}, QStringLiteral("-"), QString()},
        FormatCase{"noElements", std::nullopt, QStringLiteral("-"), QStringLiteral("MAC Error")},
        FormatCase{"emptySequence", Bytes{}, QStringLiteral("-"), QStringLiteral("MAC Error")}),
    [](const auto& info) { return std::string(info.param.Label); });

struct LookupCase {
    const char* Label;
    QString Address;
    // This is keyed by the address in the first expected arp call; with no expected call, no
    // answer is scripted.
    std::optional<FakePlatform::ArpScript> Answer;  // for the address the lookup is sent to
    bool Found;
    QString MacText;  // afterwards; "before" when it must be untouched
    std::vector<std::string> ArpCalls;
};

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.Label;
}

class LookupMacAddressTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupMacAddressTest, ResultAndText)
{
    const LookupCase& c = GetParam();
    FakePlatform os;
    // substr(4) strips the "arp " prefix, so the answer is set for the address that the lookup
    // must send to.
    const std::string target = c.ArpCalls.empty() ? std::string() : c.ArpCalls.front().substr(4);
    if (c.Answer)
        os.Arp[target] = *c.Answer;
    QString mac = QStringLiteral("before");

    EXPECT_EQ(modMac::LookupMacAddress(os, c.Address, mac, QStringLiteral("-")), c.Found);
    EXPECT_EQ(mac, c.MacText);
    EXPECT_EQ(os.CallsStartingWith("arp "), c.ArpCalls);
}

using Arp = FakePlatform::ArpScript;
const QString Before = QStringLiteral("before");
const std::vector<std::string> ArpTo21{"arp 198.18.0.21"};
const QString Host = QStringLiteral("198.18.0.21");

INSTANTIATE_TEST_SUITE_P(
    Answers, LookupMacAddressTest,
    ::testing::Values(
        LookupCase{"sixBytes", Host, Arp{platform::ArpNoError, Six}, true, QStringLiteral("00-1B-2C-3D-4E-5F"),
                   ArpTo21},
        LookupCase{"fourBytes", Host, Arp{platform::ArpNoError, {2, 0x11, 0x22, 0x33}}, true, QString(), ArpTo21},
        LookupCase{"fiveBytes", Host, Arp{platform::ArpNoError, {2, 0x11, 0x22, 0x33, 0x44}}, true, QString(),
                   ArpTo21},
        LookupCase{"sevenBytes", Host, Arp{platform::ArpNoError, {2, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}}, true,
                   QString(), ArpTo21},
        LookupCase{"firstFourBytesZero", Host, Arp{platform::ArpNoError, {0, 0, 0, 0, 0x12, 0x34}}, false, Before,
                   ArpTo21},
        LookupCase{"noEntry", Host, Arp{platform::ArpBadNetName, Six}, false, Before, ArpTo21},
        LookupCase{"unreachable", Host, Arp{platform::ArpNotFound, Six}, false, Before, ArpTo21},
        LookupCase{"zeroAddressNotLookedUp", QStringLiteral("0.0.0.0"), std::nullopt, false, Before, {}},
        LookupCase{"hostNameGoesToAllOnes", QStringLiteral("alpha"), Arp{platform::ArpNoError, Six}, true,
                   QStringLiteral("00-1B-2C-3D-4E-5F"), {"arp 255.255.255.255"}}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(ParseAddress, InetAddrMeaning)
{
    EXPECT_EQ(modMac::ParseAddress(QStringLiteral("0.0.0.0")), 0);
    EXPECT_EQ(modMac::ParseAddress(QStringLiteral("alpha")), -1);
    EXPECT_EQ(modMac::ParseAddress(QStringLiteral("255.255.255.255")), -1);
    // Network order: the first octet is the lowest byte in memory.
    const auto value = static_cast<std::uint32_t>(modMac::ParseAddress(QStringLiteral("198.18.0.21")));
    // Reading the bytes in memory order shows that 198 comes first and 21 last, whatever the
    // host's byte order.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&value)[0], 198);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&value)[3], 21);
}

}  // namespace
