// Reading and writing DNS messages: well-formed answers, the broken ones responders and attackers send, and names.
#include <clocale>

#include <gtest/gtest.h>

#include "platform/net/DnsMessage.h"
#include "platform/net/InetAddr.h"
#include "tests/names/Wire.h"
#include "tests/support/ExactBytes.h"

using namespace platform::net;
using names_test::Wire;
using test_support::ExactBytes;

namespace {

// Parses the whole buffer a Wire has built, so each test checks what ParseMessage makes of exactly
// those bytes.
std::optional<DnsMessage> Parse(const Wire& wire)
{
    return ParseMessage(wire.Bytes.data(), wire.Bytes.size());
}

// What avahi-daemon sends for a legacy-unicast browse of _workstation._tcp: the question echoed, the PTR, and
// SRV, TXT and A in the additional section, every name compressed against the ones before it.
Wire AvahiWorkstationAnswer(unsigned id)
{
    Wire w;
    w.Header(id, true, 1, 1, 0, 3);
    // The question's offset is kept so that later names can end in pointers back into it.
    const unsigned question = static_cast<unsigned>(w.Here());
    w.Name({"_workstation", "_tcp", "local"}).U16(DnsTypePtr).U16(1);
    // Worked out: one length byte plus 12 for "_workstation", then one length byte plus 4 for
    // "_tcp", lands on the length byte of "local".
    const unsigned local = question + 1 + 12 + 1 + 4;  // the "local" label of the question
    // The PTR is written with an rdlength of 0 because its rdata length is only known once the
    // compressed target is written.
    w.Pointer(question).Fixed(DnsTypePtr, 0);
    // The rdlength is the last two bytes Fixed wrote.
    const unsigned rdlengthAt = static_cast<unsigned>(w.Here()) - 2;
    const unsigned instance = static_cast<unsigned>(w.Here());
    w.Name({"alpha [02:11:22:33:44:21]"}, static_cast<int>(question));
    // Only the low byte is patched, which holds while the compressed rdata stays under 256 bytes.
    w.Bytes[rdlengthAt + 1] = static_cast<std::uint8_t>(w.Here() - instance);
    w.Pointer(instance).Fixed(DnsTypeSrv, 0);
    const unsigned srvLength = static_cast<unsigned>(w.Here()) - 2;
    const unsigned srvData = static_cast<unsigned>(w.Here());
    // Priority and weight 0, port 9, ahead of the target name.
    w.U16(0).U16(0).U16(9);
    const unsigned host = static_cast<unsigned>(w.Here());
    // The host label is followed by a pointer to the question's "local", so "alpha.local." costs
    // only a few bytes.
    w.Name({"alpha"}, static_cast<int>(local));
    w.Bytes[srvLength + 1] = static_cast<std::uint8_t>(w.Here() - srvData);
    w.Pointer(instance).Fixed(16, 1).U8(0);  // TXT with one empty string
    // The A record's owner points into the SRV rdata, so the parser must follow pointers that land
    // inside earlier rdata, not just inside owner names.
    w.Pointer(host).Fixed(DnsTypeA, 4).U8(198).U8(18).U8(7).U8(21);
    return w;
}

}  // namespace

TEST(DnsMessage, QueryRoundTripsThroughTheParser)
{
    // Names go in presentation form; "\\032" is the decimal escape of a space, which BuildQuery
    // has to turn back into a raw byte.
    const auto bytes = BuildQuery(0x4242, {{"_services._dns-sd._udp.local.", DnsTypePtr}, {"My\\032Box.local.", DnsTypeA}});
    ASSERT_FALSE(bytes.empty());
    // The mask 0x81 picks the QR bit (top) and the RD bit (bottom) of the third header byte.
    EXPECT_EQ(bytes[2] & 0x81, 0);  // a query, recursion not asked for
    const auto message = ParseMessage(bytes.data(), bytes.size());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Id, 0x4242);
    EXPECT_FALSE(message->IsResponse);
    ASSERT_EQ(message->Questions.size(), 2u);
    EXPECT_EQ(message->Questions[0].Name, "_services._dns-sd._udp.local.");
    EXPECT_EQ(message->Questions[0].Type, DnsTypePtr);
    EXPECT_EQ(message->Questions[1].Name, "My\\032Box.local.");
    // A 64-byte label is over the 63-byte limit, and BuildQuery signals that with an empty result
    // rather than a truncated packet.
    EXPECT_TRUE(BuildQuery(1, {{std::string(64, 'a') + ".local.", DnsTypeA}}).empty());
}

TEST(DnsMessage, ReadsATypicalCompressedAvahiAnswer)
{
    const auto message = Parse(AvahiWorkstationAnswer(0x1234));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Id, 0x1234);
    EXPECT_TRUE(message->IsResponse);
    ASSERT_EQ(message->Records.size(), 4u);
    EXPECT_EQ(message->Records[0].Type, DnsTypePtr);
    // SameName ignores letter case, so the uppercase spelling still matches the parsed owner.
    EXPECT_TRUE(SameName(message->Records[0].Owner, "_WORKSTATION._tcp.local."));
    // The space in the instance label comes back escaped as "\\032", the form BuildQuery and
    // NameLabels accept.
    EXPECT_EQ(message->Records[0].Target, "alpha\\032[02:11:22:33:44:21]._workstation._tcp.local.");
    EXPECT_EQ(message->Records[1].Type, DnsTypeSrv);
    // The SRV owner is a pointer to the PTR's rdata, so both must decode to the same string.
    EXPECT_EQ(message->Records[1].Owner, message->Records[0].Target);
    EXPECT_EQ(message->Records[1].Target, "alpha.local.");
    EXPECT_EQ(message->Records[3].Type, DnsTypeA);
    EXPECT_EQ(message->Records[3].Address, InetAddr("198.18.7.21"));
}

TEST(DnsMessage, SkipsAnUndecodableRecordAndKeepsTheRest)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> rdata;
    };
    // Each case puts one undecodable record between two good ones; the rdlength lets the parser
    // step over the bad rdata and read on.
    const Case cases[] = {
        {"NSEC next name running past its length", {1, 'a'}},
        {"NSEC next name cut in its pointer", {0xc0}},
        {"A record of three bytes", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        Wire w;
        w.Header(7, true, 0, 3);
        w.Name({"good", "local"}).Fixed(DnsTypeA, 4).U8(198).U8(18).U8(0).U8(1);
        // Type 47 is used for the two NSEC cases and A for the three-byte case, with the rdlength
        // matching the bytes actually appended.
        w.Name({"bad", "local"}).Fixed(c.rdata.size() == 3 ? DnsTypeA : 47, static_cast<unsigned>(c.rdata.size()));
        w.Bytes.insert(w.Bytes.end(), c.rdata.begin(), c.rdata.end());
        w.Name({"after", "local"}).Fixed(DnsTypeA, 4).U8(198).U8(18).U8(0).U8(2);
        const auto message = Parse(w);
        ASSERT_TRUE(message) << c.what;
        // Two records, not three: the bad one is dropped, and neither the whole message nor the
        // record after it is lost.
        ASSERT_EQ(message->Records.size(), 2u) << c.what;
        EXPECT_EQ(message->Records[0].Owner, "good.local.") << c.what;
        EXPECT_EQ(message->Records[1].Owner, "after.local.") << c.what;
        EXPECT_EQ(message->Records[1].Address, InetAddr("198.18.0.2")) << c.what;
    }
}

TEST(DnsMessage, AnOwnerNameOverTheLimitCostsOnlyItsRecord)
{
    const std::string l63(63, 'a');
    for (const bool throughAPointer : {false, true}) {
        Wire w;
        w.Header(7, true, 0, 3);
        const std::size_t firstOwner = w.Here();
        w.Name({l63, l63, "local"}).Fixed(DnsTypeA, 4).U8(198).U8(18).U8(0).U8(1);
        if (throughAPointer)
            w.Name({l63, l63}, static_cast<int>(firstOwner));  // 128 + 134 bytes once the pointer is followed
        else
            w.Name({l63, l63, l63, std::string(62, 'b')});  // 256 bytes
        // The record with the overlong owner carries its own address so that, if it were kept, it
        // would show up in place of one of the two expected ones.
        w.Fixed(DnsTypeA, 4).U8(198).U8(18).U8(0).U8(9);
        w.Name({"after", "local"}).Fixed(DnsTypeA, 4).U8(198).U8(18).U8(0).U8(2);
        const auto message = Parse(w);
        ASSERT_TRUE(message) << throughAPointer;
        // The overlong name costs only its own record whether it is written out or reached by
        // following a pointer.
        ASSERT_EQ(message->Records.size(), 2u) << throughAPointer;
        EXPECT_EQ(message->Records[0].Address, platform::net::InetAddr("198.18.0.1")) << throughAPointer;
        EXPECT_EQ(message->Records[1].Owner, "after.local.") << throughAPointer;
        EXPECT_EQ(message->Records[1].Address, platform::net::InetAddr("198.18.0.2")) << throughAPointer;
    }
}

// Which bytes of a typed name are kept as they are must not follow the process locale, which Qt sets from the
// environment: in an 8-bit locale, bytes of accented letters would pass for letters.
TEST(DnsMessage, TypedNamesAreSpelledTheSameInEveryLocale)
{
    // PresentationName escapes every byte above 127 as a backslash and three decimal digits, for
    // example 0xE9 as "\\233", while '-' and '_' stay as they are.
    const std::string typed = "caf\xE9-\xC1rbol_\xB5\xAA.local";
    const auto inC = PresentationName(typed);
    ASSERT_TRUE(inC);
    EXPECT_EQ(*inC, "caf\\233-\\193rbol_\\181\\170.local.");
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    bool tried = false;
    // Locale names differ between systems, so several spellings are tried and the first one
    // setlocale accepts is used.
    for (const char* latin1 : {"es_ES.ISO-8859-1", "es_ES.iso88591", "es_ES", "de_DE.ISO-8859-1", "en_US.ISO-8859-1",
                               "fr_FR.ISO-8859-1", "pt_BR.ISO-8859-1"}) {
        if (!std::setlocale(LC_CTYPE, latin1))
            continue;
        tried = true;
        const auto inLatin1 = PresentationName(typed);
        // The locale is restored before the check so that a failure cannot leave later tests
        // running in Latin-1.
        std::setlocale(LC_CTYPE, previous.c_str());
        EXPECT_EQ(inLatin1, inC) << latin1;
        break;
    }
    if (!tried)
        GTEST_SKIP() << "no 8-bit Latin-1 locale installed (localedef -i es_ES -f ISO-8859-1 makes one)";
}

TEST(DnsMessage, BrokenPointersAndTruncationNeitherCrashNorHang)
{
    struct Case {
        const char* what;
        Wire wire;
        std::size_t recordsKept;
    };
    std::vector<Case> cases;
    {
        Wire w;  // the owner name points at itself
        w.Header(1, true, 0, 1);
        // The 12-byte header ends at offset 12, where this owner name starts, so the pointer
        // refers to itself.
        w.Pointer(12).Fixed(DnsTypeA, 4).U32(1);
        cases.push_back({"pointer to itself", w, 0});
    }
    {
        Wire w;  // two names pointing at each other, after a good record
        w.Header(1, true, 0, 3);
        w.Name({"ok", "local"}).Fixed(DnsTypeA, 4).U32(1);
        const unsigned first = static_cast<unsigned>(w.Here());
        // The name "x" ends in a pointer aimed past it, and "y" ends in one back at "x"; following
        // them must stop at a guard, with only the first record kept.
        w.Name({"x"}, static_cast<int>(first + 6)).Fixed(DnsTypeA, 4).U32(1);
        w.Name({"y"}, static_cast<int>(first)).Fixed(DnsTypeA, 4).U32(1);
        cases.push_back({"pointer loop", w, 1});
    }
    {
        Wire w;
        w.Header(1, true, 0, 2);
        w.Name({"ok", "local"}).Fixed(DnsTypeA, 4).U32(1);
        // 0x3fff is the largest offset a 14-bit compression pointer can hold, far past this short
        // packet.
        w.Pointer(0x3fff).Fixed(DnsTypeA, 4).U32(1);
        cases.push_back({"pointer beyond the end", w, 1});
    }
    {
        Wire w;
        w.Header(1, true, 0, 1);
        // The PTR rdata is a two-byte pointer to offset 0x200, beyond the end, so the record is
        // dropped.
        w.Name({"ptr", "local"}).Fixed(DnsTypePtr, 2).Pointer(0x200);
        cases.push_back({"rdata pointer beyond the end", w, 0});
    }
    {
        Wire w;
        // The header claims 50 answers but only two follow, and the second carries only one of its
        // four address bytes; the first record must still come back.
        w.Header(1, true, 0, 50);
        w.Name({"ok", "local"}).Fixed(DnsTypeA, 4).U32(1);
        w.Name({"cut", "local"}).Fixed(DnsTypeA, 4).U8(1);
        cases.push_back({"count beyond the packet, last record cut", w, 1});
    }
    {
        Wire w;
        w.Header(1, true, 0, 1);
        // A label length of 40 is followed by only five bytes.
        w.U8(40).Raw("short");
        cases.push_back({"label running off the end", w, 0});
    }
    for (auto& c : cases) {
        const auto message = Parse(c.wire);
        // A message that fails to parse counts as zero records kept.
        const std::size_t kept = message ? message->Records.size() : 0;
        EXPECT_EQ(kept, c.recordsKept) << c.what;
        // Every prefix of the packet must be just as harmless.
        for (std::size_t n = 0; n <= c.wire.Bytes.size(); ++n) {
            // Each prefix, from empty up to the whole packet, is parsed only to check that it
            // neither crashes nor hangs; the result is thrown away.
            const ExactBytes prefix(c.wire.Bytes, n);
            (void)ParseMessage(prefix.data(), prefix.size());
        }
    }
    EXPECT_FALSE(ParseMessage(nullptr, 0));
    // Six bytes are shorter than the 12-byte header, so no message is returned.
    const std::uint8_t header[] = {0, 1, 0x84, 0, 0, 1};
    EXPECT_FALSE(ParseMessage(header, sizeof header));
}

TEST(DnsMessage, EveryPrefixOfAGoodAnswerIsSafe)
{
    const Wire w = AvahiWorkstationAnswer(9);
    // n stays below the full size, so any prefix that still parses must have lost at least one of
    // the four records.
    for (std::size_t n = 0; n < w.Bytes.size(); ++n) {
        const ExactBytes prefix(w.Bytes, n);
        const auto message = ParseMessage(prefix.data(), prefix.size());
        if (message) {
            EXPECT_LT(message->Records.size(), 4u) << n;
        }
    }
}

TEST(DnsMessage, UnescapesWhatLdnsEscapes)
{
    struct Case {
        const char* presentation;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"My\\032Box.local.", {"My Box", "local"}},
        {"a\\.b.local.", {"a.b", "local"}},
        {"back\\\\slash.", {"back\\slash"}},
        {"semi\\;\\(paren\\).", {"semi;(paren)"}},
        {"\\000nul\\255.", {std::string("\0nul\xff", 5)}},
        {"\\256x.", {"256x"}},  // not a byte value: the backslash only quotes the next character
        {"trail\\", {"trail\\"}},
        {".", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameLabels(c.presentation), c.labels) << c.presentation;
}

TEST(DnsMessage, EveryLabelByteSurvivesTheWireAndBack)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Each label wraps one byte value between 'x' and 'y', so NUL, '.', '\\' and bytes above
        // 127 are all covered.
        const std::string label = std::string("x") + static_cast<char>(byte) + "y";
        Wire w;
        w.Header(1, true, 0, 1);
        // The raw label is written with its own length byte 3, bypassing any escaping that Name
        // might do.
        w.U8(3).Raw(label).Name({"local"}).Fixed(DnsTypeA, 4).U32(1);
        const auto message = Parse(w);
        ASSERT_TRUE(message) << byte;
        ASSERT_EQ(message->Records.size(), 1u) << byte;
        // NameLabels unescapes the presentation-form owner and must give back the exact three raw
        // bytes.
        const auto labels = NameLabels(message->Records[0].Owner);
        ASSERT_EQ(labels.size(), 2u) << byte;
        EXPECT_EQ(labels[0], label) << byte;
        if (byte != '.') {  // a typed name cannot hold a dot inside a label
            // Built from raw bytes, PresentationName must escape them exactly as the parser
            // escaped the same bytes on the wire.
            const auto typed = PresentationName(label + ".local");
            ASSERT_TRUE(typed) << byte;
            EXPECT_EQ(*typed, message->Records[0].Owner) << byte;
        }
    }
}

TEST(DnsMessage, TypedNamesStayWithinTheLengthLimits)
{
    const std::string label63(63, 'a');
    EXPECT_TRUE(PresentationName(label63 + ".local"));
    EXPECT_FALSE(PresentationName(label63 + "a.local"));
    // Empty labels, an empty string and a name that is only the root are all refused.
    EXPECT_FALSE(PresentationName("a..local"));
    EXPECT_FALSE(PresentationName(""));
    EXPECT_FALSE(PresentationName("."));
    // 255 bytes on the wire: four 63-byte labels minus what makes room for the length bytes and the root.
    const std::string longest = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    // 3 × (63 + 1) + (61 + 1) + 1 for the root = 255, the maximum; one more 'b' makes 256.
    EXPECT_TRUE(PresentationName(longest));
    EXPECT_FALSE(PresentationName(longest + "b"));

    // LocalName appends ".local." only when it is missing, checking without regard to case; it
    // keeps the caller's case, accepts a trailing dot, escapes a space, and refuses an empty or
    // 64-byte label.
    EXPECT_EQ(LocalName("alpha"), "alpha.local.");
    EXPECT_EQ(LocalName("Alpha.LOCAL"), "Alpha.LOCAL.");
    EXPECT_EQ(LocalName("alpha.local."), "alpha.local.");
    EXPECT_EQ(LocalName("my box"), "my\\032box.local.");
    EXPECT_FALSE(LocalName(""));
    EXPECT_FALSE(LocalName(std::string(64, 'z')));
    // The four octets of the address appear in reverse order under in-addr.arpa.
    EXPECT_EQ(ReverseLookupName(InetAddr("198.18.7.21")), "21.7.18.198.in-addr.arpa.");
}

TEST(DnsMessage, HostNamesAreSafeToShow)
{
    struct Case {
        const char* what;
        std::string presentation;
        std::string shown;
    };
    // HostNameOf strips a trailing ".local." regardless of case, unescapes the labels and replaces
    // each control character, DEL, C1 character, line separator, bidi override and invalid UTF-8
    // byte with U+FFFD (EF BF BD); valid UTF-8 letters are kept.
    const Case cases[] = {
        {"plain", "alpha.local.", "alpha"},
        {"case of the domain", "Alpha.LOCAL.", "Alpha"},
        {"not under .local", "alpha.example.", "alpha.example"},
        {"only local", "local.", "local"},
        {"root", ".", ""},
        {"blank and dot", "my\\032box\\.two.local.", "my box.two"},
        {"CR LF tab NUL", "a\\013\\010b\\009\\000.local.", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"DEL and C1", "x\\127\\194\\133.local.", "x\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"line separator", "x\\226\\128\\168.local.", "x\xEF\xBF\xBD"},
        {"right-to-left override", "x\\226\\128\\174gpj.exe.local.", "x\xEF\xBF\xBDgpj.exe"},
        {"invalid UTF-8", "bad\\255\\192.local.", "bad\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"UTF-8 kept", "K\\195\\188che.local.", "K\xC3\xBC" "che"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostNameOf(c.presentation), c.shown) << c.what;
}

TEST(DnsMessage, WireNamesAtTheLengthLimits)
{
    const std::string l63(63, 'a');
    struct Case {
        const char* what;
        std::initializer_list<std::string> labels;
        bool readable;
    };
    const Case cases[] = {
        {"63-byte label", {l63, "local"}, true},
        {"255-byte name", {l63, l63, l63, std::string(61, 'b')}, true},
        {"256-byte name", {l63, l63, l63, std::string(62, 'b')}, false},
    };
    for (const auto& c : cases) {
        Wire w;
        w.Header(1, true, 0, 1);
        // The SRV is written with an rdlength of 0, which is patched once the target name's length
        // is known.
        w.Name({"h", "local"}).Fixed(DnsTypeSrv, 0);
        const std::size_t lengthAt = w.Here() - 2;
        const std::size_t data = w.Here();
        // Priority, weight and port take 6 bytes before the target.
        w.U16(0).U16(0).U16(9).Name(c.labels);
        const std::size_t length = w.Here() - data;
        // The rdlength is stored big-endian across its two bytes because a 255-byte target makes
        // it more than one byte can hold.
        w.Bytes[lengthAt] = static_cast<std::uint8_t>(length >> 8);
        w.Bytes[lengthAt + 1] = static_cast<std::uint8_t>(length);
        const auto message = Parse(w);
        const bool read = message && message->Records.size() == 1;
        EXPECT_EQ(read, c.readable) << c.what;
        // Only when the record was read are its target's labels compared, so a case that was
        // wrongly refused is reported once, by the check above.
        if (read && c.readable) {
            const auto labels = NameLabels(message->Records[0].Target);
            EXPECT_EQ(labels, std::vector<std::string>(c.labels)) << c.what;
        }
    }
    Wire reserved;  // 0x40 and 0x80 label types do not exist; neither may pass for a 64-byte label
    // 0x40 is followed by 64 bytes, so if the parser took it for a length, it would find a label
    // of exactly that size.
    reserved.Header(1, true, 0, 1).U8(0x40).Raw(std::string(64, 'x')).U8(0).Fixed(DnsTypeA, 4).U32(1);
    const auto message = Parse(reserved);
    // Whether the whole message is refused or only its record is dropped, no record may come out
    // of it.
    EXPECT_TRUE(!message || message->Records.empty());
}
