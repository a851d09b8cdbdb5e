// The one rule every shown name follows: what it replaces, what it keeps, and that both encodings agree.
#include <gtest/gtest.h>

#include <string>

#include <QString>

#include "platform/net/VisibleName.h"

using platform::net::IsHiddenInName;
using platform::net::VisibleName;
using platform::net::VisibleName16;

namespace {

// Tests the single cleaning rule for shown names: VisibleName replaces each hidden character, and
// each byte of an invalid UTF-8 sequence, with U+FFFD and leaves everything else alone. The shared
// Cases table drives the first test, which checks that the UTF-8 and UTF-16 outputs agree and that
// cleaning twice changes nothing. A second test gives UTF-16 input directly, including broken
// surrogates. A third test pins the exact set of code points IsHiddenInName reports below U+3000.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// given may hold invalid UTF-8. shown is always valid UTF-8, because every bad byte in it has
// become a U+FFFD.
struct Case {
    const char* what;
    std::string given;  // UTF-8 bytes, maybe invalid
    std::string shown;
};

// Replacement counts follow the input. The two-byte overlong slash gives two U+FFFD and the
// three-byte surrogate gives three, while each four-byte tag character gives just one. Joiners are
// kept only inside an emoji sequence, and the non-joiner only between Devanagari letters. A name
// made only of blanks or no-break spaces becomes empty, but blanks around visible text stay.
const Case Cases[] = {
    {"plain ASCII", "servidor.casa", "servidor.casa"},
    {"letters outside ASCII kept", "K\xC3\xBC" "che-Espa\xC3\xB1" "a", "K\xC3\xBC" "che-Espa\xC3\xB1" "a"},
    {"CJK and a character outside the BMP kept", "\xE5\x8F\xB0\xF0\x9F\x96\xA5", "\xE5\x8F\xB0\xF0\x9F\x96\xA5"},
    {"blank kept", "my box", "my box"},
    {"CR LF", "evil\r\nPcIp  :  6.6.6.6", "evil" + R + R + "PcIp  :  6.6.6.6"},
    {"tab, NUL, ESC", std::string("a\tb\0c\x1B", 6), "a" + R + "b" + R + "c" + R},
    {"DEL", "x\x7Fy", "x" + R + "y"},
    {"C1 control U+0085 (next line)", "x\xC2\x85y", "x" + R + "y"},
    {"C1 controls U+0080 and U+009F", "\xC2\x80\xC2\x9F", R + R},
    {"U+00A0, the first after C1, kept", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
    {"line separator U+2028", "x\xE2\x80\xA8y", "x" + R + "y"},
    {"paragraph separator U+2029", "x\xE2\x80\xA9y", "x" + R + "y"},
    {"right-to-left override U+202E", "\xE2\x80\xAEtxt.exe", R + "txt.exe"},
    {"embeddings and pop U+202A..U+202C", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC", R + R + R},
    {"left-to-right override U+202D", "\xE2\x80\xAD", R},
    {"isolates U+2066..U+2069", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", R + R + R + R},
    {"direction marks U+200E, U+200F, U+061C", "a\xE2\x80\x8E" "b\xE2\x80\x8F" "c\xD8\x9C", "a" + R + "b" + R + "c" + R},
    {"zero-width joiner between letters", "alpha\xE2\x80\x8D-ws", "alpha" + R + "-ws"},
    {"zero-width space, word joiner, byte order mark", "al\xE2\x80\x8Bp\xE2\x81\xA0h\xEF\xBB\xBF" "a",
     "al" + R + "p" + R + "h" + R + "a"},
    {"soft hyphen", "alpha\xC2\xAD-ws", "alpha" + R + "-ws"},
    {"byte order mark at the start", "\xEF\xBB\xBF" "alpha-ws", R + "alpha-ws"},
    {"tag characters, one replacement each", "ws\xF3\xA0\x80\xA1\xF3\xA0\x81\xBF", "ws" + R + R},
    {"zero-width joiner inside an emoji sequence kept (woman, laptop)",
     "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB-pc", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB-pc"},
    {"and after an emoji presentation selector (eye in speech bubble)",
     "\xF0\x9F\x91\x81\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x97\xA8", "\xF0\x9F\x91\x81\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x97\xA8"},
    {"joiner at an emoji's edge", "\xF0\x9F\x91\xA9\xE2\x80\x8D", "\xF0\x9F\x91\xA9" + R},
    {"zero-width non-joiner between Devanagari letters kept", "\xE0\xA4\x95\xE2\x80\x8C\xE0\xA4\xB7",
     "\xE0\xA4\x95\xE2\x80\x8C\xE0\xA4\xB7"},
    {"U+2065, unassigned beside the isolates, kept", "\xE2\x81\xA5", "\xE2\x81\xA5"},
    {"no-break spaces only: no name", "\xC2\xA0\xC2\xA0", ""},
    {"blanks only: no name", "   ", ""},
    {"blanks around a name kept", " alpha-ws ", " alpha-ws "},
    {"byte that starts nothing", "bad\xFF", "bad" + R},
    {"sequence cut short", "cut\xC3", "cut" + R},
    {"lone continuation byte", "a\x80" "b", "a" + R + "b"},
    {"overlong slash", "\xC0\xAF", R + R},
    {"surrogate in UTF-8", "\xED\xA0\x80", R + R + R},
    {"empty", "", ""},
};

}  // namespace

TEST(VisibleName, ReplacesEveryHiddenCharacterAndInvalidSequenceOneForOne)
{
    for (const auto& c : Cases) {
        EXPECT_EQ(VisibleName(c.given), c.shown) << c.what;
        // Because shown is valid UTF-8, QString::fromUtf8 turns it into the exact UTF-16 that
        // VisibleName16 must produce from the raw input.
        EXPECT_EQ(VisibleName16(c.given), QString::fromUtf8(c.shown).toStdU16String()) << c.what;
        // Cleaning what is already clean changes nothing, so every layer may apply the rule.
        EXPECT_EQ(VisibleName(c.shown), c.shown) << c.what;
    }
}

TEST(VisibleName, Utf16TextFollowsTheSameRule)
{
    struct Utf16Case {
        const char* what;
        std::u16string given;
        std::u16string shown;
    };
    // A lone surrogate of either kind becomes one U+FFFD. With two high surrogates before a low
    // one, only the first is replaced, and the second pairs with the low one into a kept
    // character.
    const Utf16Case cases[] = {
        {"plain", u"ALMACEN", u"ALMACEN"},
        {"controls and separators", u"a\r\nb\u0085c\u2028d\u2029", u"a\uFFFD\uFFFDb\uFFFDc\uFFFDd\uFFFD"},
        {"bidi controls", u"\u202Eexe.txt\u2066\u200F", u"\uFFFDexe.txt\uFFFD\uFFFD"},
        {"surrogate pair kept", u"pc\U0001F5A5", u"pc\U0001F5A5"},
        {"lone high surrogate", std::u16string(u"a") + char16_t(0xD83D) + u"b", u"a\uFFFDb"},
        {"lone low surrogate", std::u16string(u"a") + char16_t(0xDDA5), u"a\uFFFD"},
        {"high surrogate at the end", std::u16string(u"z") + char16_t(0xD83D), u"z\uFFFD"},
        {"two high surrogates then a low one", std::u16string{0xD83D, 0xD83D, 0xDDA5}, u"\uFFFD\U0001F5A5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisibleName(std::u16string_view(c.given)), c.shown) << c.what;
}

TEST(VisibleName, HiddenCharactersAreTheControlsSeparatorsAndFormatCharacters)
{
    // The scan collects hidden code points in ascending order. Because expected is also built in
    // ascending order, the equality check catches both a missing member and an extra one.
    std::u32string hidden;
    for (char32_t c = 0; c < 0x3000; ++c)
        if (IsHiddenInName(c))
            hidden += c;
    std::u32string expected;
    // C0 controls U+0000 to U+001F, tab and line feed included.
    for (char32_t c = 0; c < 0x20; ++c)
        expected += c;
    // DEL and the C1 controls, U+007F to U+009F.
    for (char32_t c = 0x7F; c <= 0x9F; ++c)
        expected += c;
    expected += U"\u00AD\u0600\u0601\u0602\u0603\u0604\u0605\u061C\u06DD\u070F\u0890\u0891\u08E2\u180E";
    expected += U"\u200B\u200C\u200D\u200E\u200F\u2028\u2029\u202A\u202B\u202C\u202D\u202E";
    expected += U"\u2060\u2061\u2062\u2063\u2064\u2066\u2067\u2068\u2069\u206A\u206B\u206C\u206D\u206E\u206F";
    EXPECT_EQ(hidden, expected);
    // Above U+3000 only membership is spot-checked: these points must be hidden, but nothing there
    // is tested for absence.
    for (char32_t c : {U'\uFEFF', U'\uFFF9', U'\U000E0001', U'\U000E0020', U'\U000E007F'})
        EXPECT_TRUE(IsHiddenInName(c)) << std::hex << static_cast<unsigned>(c);
}
