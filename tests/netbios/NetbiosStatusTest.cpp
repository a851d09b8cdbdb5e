// The node status request on the wire and what the parser takes from honest, broken and lying answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/NetbiosStatus.h"
#include "tests/support/ExactBytes.h"

using platform::net::BuildNodeStatusRequest;
using platform::net::NodeStatusWorkstationName;
using test_support::ExactBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t Probed = 0x1407'12C6;  // 198.18.7.20 in network order on a little-endian host
// Differs from Probed only in its most significant byte, which the comment on Probed makes the
// last octet, so it stands for a neighbouring host that was not asked.
constexpr std::uint32_t Elsewhere = 0x1507'12C6;

// Reads two hex digits at a time with no blank skipping, so the text must be digits only; an odd
// last digit is dropped, and std::stoi throws on a pair that is not hexadecimal.
Bytes FromHex(const std::string& hex)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// What nmbd (Samba 4.17, "netbios name = LABNB", "workgroup = LABGROUP") sent for transaction id 0x1234:
// LABNB <00> <03> <20> unique, LABGROUP <00> <1e> group, then 46 bytes of statistics.
const Bytes NmbdAnswer = FromHex(
    "12348400000000010000000020434b414141414141414141414141414141414141414141414141414141414141000021"
    "0001000000000089054c41424e42202020202020202020200004004c41424e42202020202020202020200304004c4142"
    "4e42202020202020202020202004004c414247524f5550202020202020200084004c414247524f555020202020202020"
    "1e8400000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00");

// One row of the answer's name table. On the wire it takes 18 bytes: the name padded to 15, the
// suffix byte, then the flags high byte first.
struct Entry {
    std::string Name;  // up to 15 bytes, blank-padded here
    std::uint8_t Suffix;
    std::uint16_t Flags;
};

// Group differs from Unique only by the top bit 0x8000. The cases below add 0x0800 for a name in
// conflict and 0x1000 for a name being released.
constexpr std::uint16_t Unique = 0x0400;  // active, B node
constexpr std::uint16_t Group = 0x8400;

// Writes high byte first, the order every 16-bit field in the header and record uses.
void Put16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// A well-formed answer in the layout nmbd uses; count overrides the name count byte when not negative.
Bytes Answer(const std::vector<Entry>& entries, std::uint16_t id = 0x1234, int count = -1)
{
    // Header: the id, flags 0x8400, no question, one answer record, and no authority or additional
    // records, 12 bytes in all.
    Bytes out;
    Put16(out, id);
    Put16(out, 0x8400);
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 0);
    Put16(out, 0);
    // The record name is a 32-byte label, 'C' 'K' then 30 'A', ending with the root byte. It is
    // the same encoded name the request carries, so it spans 34 bytes from offset 12.
    out.push_back(32);
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), 30, 'A');
    out.push_back(0);
    // Type 0x21 and class 1, then a TTL of four zero bytes; the RDLENGTH follows once the rdata
    // size is known.
    Put16(out, 0x21);
    Put16(out, 1);
    out.insert(out.end(), 4, 0);
    // The count is one byte. A count of 5 or 255 with a single entry claims rows that are not
    // there.
    Bytes data{static_cast<std::uint8_t>(count < 0 ? entries.size() : static_cast<std::size_t>(count))};
    for (const auto& e : entries) {
        std::string name = e.Name;
        name.resize(15, ' ');
        data.insert(data.end(), name.begin(), name.end());
        data.push_back(e.Suffix);
        Put16(data, e.Flags);
    }
    // The statistics block. With one entry the rdata is 1 + 18 + 46 = 65 bytes.
    data.insert(data.end(), 46, 0);
    Put16(out, static_cast<std::uint16_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The expected host is always Probed, so passing Elsewhere as the source models an answer from the
// wrong address.
std::string Parse(const Bytes& packet, std::uint32_t source = Probed, std::uint16_t id = 0x1234)
{
    return NodeStatusWorkstationName(packet, source, Probed, id);
}

}  // namespace

TEST(NodeStatusRequest, AsksForTheWildcardNameWithNbstat)
{
    // id 0xBEEF, zero flags, one question and no records, then the encoded name, its root byte,
    // type 0x21 and class 1.
    Bytes expected = {0xBE, 0xEF, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 32, 'C', 'K'};
    expected.insert(expected.end(), 30, 'A');
    expected.insert(expected.end(), {0x00, 0x00, 0x21, 0x00, 0x01});
    const auto request = BuildNodeStatusRequest(0xBEEF);
    EXPECT_EQ(Bytes(request.begin(), request.end()), expected);
}

TEST(NodeStatusAnswer, TakesTheWorkstationNameFromARealNmbdAnswer)
{
    EXPECT_EQ(Parse(NmbdAnswer), "LABNB");
    EXPECT_EQ(Parse(NmbdAnswer, Elsewhere), "");
    EXPECT_EQ(Parse(NmbdAnswer, Probed, 0x1235), "");
}

TEST(NodeStatusAnswer, EveryCutOfARealAnswerIsRefused)
{
    // Every strict prefix, from the empty packet up to one byte short, must yield no name.
    for (std::size_t size = 0; size < NmbdAnswer.size(); ++size) {
        const ExactBytes cut(NmbdAnswer, size);
        EXPECT_EQ(NodeStatusWorkstationName(cut.span(), Probed, Probed, 0x1234), "") << "cut at " << size;
    }
}

TEST(NodeStatusAnswer, PicksTheUniqueWorkstationEntry)
{
    struct Case {
        const char* What;
        std::vector<Entry> Entries;
        std::string Expected;
    };
    // The expected texts are UTF-8. 0xA5 in code page 850 becomes C3 91, and each control byte or
    // inner NUL becomes EF BF BD, the replacement character. Trailing blanks and NULs are trimmed,
    // but inner blanks stay.
    const Case cases[] = {
        {"group <00> listed first", {{"LABGROUP", 0x00, Group}, {"LABNB", 0x20, Unique}, {"LABNB", 0x00, Unique}},
         "LABNB"},
        {"only server and messenger names", {{"LABNB", 0x20, Unique}, {"LABNB", 0x03, Unique}}, ""},
        {"only group names", {{"LABGROUP", 0x00, Group}, {"LABGROUP", 0x1E, Group}}, ""},
        {"no names at all", {}, ""},
        {"name in conflict skipped", {{"OLD", 0x00, Unique | 0x0800}, {"NEW", 0x00, Unique}}, "NEW"},
        {"name being released skipped", {{"OLD", 0x00, Unique | 0x1000}}, ""},
        {"blank name skipped", {{"", 0x00, Unique}, {"REAL", 0x00, Unique}}, "REAL"},
        {"inner blanks kept", {{"MY PC", 0x00, Unique}}, "MY PC"},
        {"full 15 bytes", {{"ABCDEFGHIJKLMNO", 0x00, Unique}}, "ABCDEFGHIJKLMNO"},
        {"NUL padding trimmed", {{std::string("HOST\0\0\0", 7), 0x00, Unique}}, "HOST"},
        {"code page 850 letters", {{"ESPA\xA5" "A", 0x00, Unique}}, "ESPA\xC3\x91" "A"},
        {"control bytes replaced", {{"EVIL\r\nNAME\t\x7F", 0x00, Unique}},
         "EVIL\xEF\xBF\xBD\xEF\xBF\xBDNAME\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"inner NUL replaced", {{std::string("A\0B", 3), 0x00, Unique}}, "A\xEF\xBF\xBD" "B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(Answer(c.Entries)), c.Expected) << c.What;
}

TEST(NodeStatusAnswer, RefusesLyingOrForeignAnswers)
{
    const std::vector<Entry> one = {{"HOST", 0x00, Unique}};
    const Bytes good = Answer(one);
    // Each refusal below comes from one change to this accepted packet, so the baseline must parse
    // first.
    ASSERT_EQ(Parse(good), "HOST");

    struct Case {
        const char* What;
        Bytes Packet;
    };
    auto with = [&](std::size_t at, std::uint8_t value) {
        Bytes p = good;
        p[at] = value;
        return p;
    };
    // Header 12 + encoded name 34 gives offset 46 for the type. Type, class, TTL and RDLENGTH take
    // 2 + 2 + 4 + 2 = 10 bytes, so the name count sits at 56.
    const std::size_t typeAt = 12 + 34;
    const std::size_t countAt = typeAt + 10;
    Bytes lengthBeyond = good;
    // Byte 54 is the RDLENGTH high byte; with one entry the length becomes 0xFF41 = 65345.
    lengthBeyond[countAt - 2] = 0xFF;  // RDLENGTH far beyond the packet
    // Byte 2 is the high flags byte: 0x00 clears the response bit and 0xAC changes the opcode.
    // Byte 3 gets an error code, byte 7 is the answer count's low byte, and byte 12 is the first
    // label length. 0x3F = 63 runs past the 32 encoded bytes.
    const Case cases[] = {
        {"other transaction id", Answer(one, 0x4321)},
        {"a query, not an answer", with(2, 0x00)},
        {"error code set", with(3, 0x03)},
        {"other opcode", with(2, 0xAC)},
        {"no answer record", with(7, 0)},
        {"NB record, not NBSTAT", with(typeAt + 1, 0x20)},
        {"other class", with(typeAt + 3, 0x03)},
        {"name count beyond the packet", Answer(one, 0x1234, 5)},
        {"name count of 255 with one entry", Answer(one, 0x1234, 255)},
        {"record length beyond the packet", lengthBeyond},
        {"label type 0x80 in the record name", with(12, 0x80)},
        {"label length beyond the encoded name", with(12, 0x3F)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.Packet), "") << c.What;
    EXPECT_EQ(Parse(good, Elsewhere), "") << "answer from another address";
}

TEST(NodeStatusAnswer, AcceptsCompressedNamesQuestionsAndTrailingBytes)
{
    const std::vector<Entry> one = {{"HOST", 0x00, Unique}};
    // The record name as a pointer instead of the 34-byte encoded name.
    Bytes compressed = Answer(one);
    // The 34 name bytes at offsets 12 to 45 are replaced by the two-byte pointer C0 0C to offset
    // 12, shortening the packet by 32 bytes.
    compressed.erase(compressed.begin() + 12, compressed.begin() + 46);
    compressed.insert(compressed.begin() + 12, {0xC0, 0x0C});
    EXPECT_EQ(Parse(compressed), "HOST");

    // Some stacks echo the question before the answer.
    Bytes echoed = Answer(one);
    // The question count's low byte becomes 1. The inserted bytes are the request's question:
    // name, type and class, 38 bytes from offset 12.
    echoed[5] = 1;
    const auto request = BuildNodeStatusRequest(0x1234);
    echoed.insert(echoed.begin() + 12, request.begin() + 12, request.end());
    EXPECT_EQ(Parse(echoed), "HOST");

    // Oversized datagram: what follows the record is ignored.
    Bytes padded = Answer(one);
    // 60000 bytes after the record's declared length must not be read as names.
    padded.insert(padded.end(), 60000, 0xFF);
    EXPECT_EQ(Parse(padded), "HOST");
}

TEST(NodeStatusAnswer, AnotherIdFromTheHostAskedIsAGuessThatVoidsTheRequest)
{
    const std::vector<Entry> one = {{"HOST", 0x00, Unique}};
    const struct {
        const char* what;
        Bytes packet;
        bool guess;
    } cases[] = {
        {"the host's answer", Answer(one), false},
        {"the answer with another id", Answer(one, 0x1235), true},
        {"a broken packet with another id", Bytes{0x43, 0x21, 0x84}, true},
        {"a broken packet with our id", Bytes{0x12, 0x34}, false},
        {"too short to carry an id", Bytes{0x12}, false},
    };
    // Only a packet with at least two bytes whose id differs from 0x1234 counts as a guess, even
    // if the rest is broken.
    for (const auto& c : cases)
        EXPECT_EQ(platform::net::NodeStatusGuess(c.packet, 0x1234), c.guess) << c.what;
}
