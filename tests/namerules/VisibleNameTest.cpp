// The one rule every shown name follows: what it replaces, what it keeps, and that both encodings agree.
#include <gtest/gtest.h>

#include <string>

#include <QString>

#include "namerules/VisibleName.h"
#include "namerules/VisibleText.h"

using namerules::BlankEndsShown;
using namerules::IsHiddenInName;
using namerules::VisibleName;
using namerules::VisibleName16;
using namerules::VisibleText;

namespace {

// Each character the rule hides and each byte of an invalid sequence is expected to become exactly
// this.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

struct Case {
    const char* what;
    std::string given;  // UTF-8 bytes, maybe invalid
    // The same name after the rule, always valid UTF-8.
    std::string shown;
};

// Invalid UTF-8 gets one replacement for each byte that cannot be used. The overlong C0 AF gives
// two, the UTF-8 surrogate gives three, and a sequence cut short at the end gives one. The tab
// case builds its string with an explicit length of 6 so that the embedded NUL is kept. A name
// made only of blanks becomes empty, but blanks around real letters stay.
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
    // Only between two pictographs: "👩" ZWJ "a" draws as "👩a" and would hide the joiner.
    {"joiner between a pictograph and a letter", "\xF0\x9F\x91\xA9\xE2\x80\x8D" "a", "\xF0\x9F\x91\xA9" + R + "a"},
    {"joiner between a letter and a pictograph", "a\xE2\x80\x8D\xF0\x9F\x92\xBB", "a" + R + "\xF0\x9F\x92\xBB"},
    {"zero-width non-joiner between Devanagari letters kept", "\xE0\xA4\x95\xE2\x80\x8C\xE0\xA4\xB7",
     "\xE0\xA4\x95\xE2\x80\x8C\xE0\xA4\xB7"},
    {"U+2065, unassigned but default-ignorable", "\xE2\x81\xA5", R},
    // Characters that draw nothing though they are not format characters, each making a name read as alpha-ws.
    {"variation selectors after a letter", "alpha\xEF\xB8\x80-ws\xEF\xB8\x8F", "alpha" + R + "-ws" + R},
    {"supplementary variation selector", "alpha-ws\xF3\xA0\x84\x80", "alpha-ws" + R},
    {"combining grapheme joiner U+034F", "alp\xCD\x8Fha-ws", "alp" + R + "ha-ws"},
    {"Mongolian free variation selectors", "alpha\xE1\xA0\x8B\xE1\xA0\x8C\xE1\xA0\x8D-ws", "alpha" + R + R + R + "-ws"},
    {"Hangul fillers U+115F, U+1160, U+3164, U+FFA0",
     "\xE1\x85\x9F\xE1\x85\xA0\xE3\x85\xA4\xEF\xBE\xA0", R + R + R + R},
    {"Khmer inherent vowels U+17B4, U+17B5", "alpha\xE1\x9E\xB4\xE1\x9E\xB5-ws", "alpha" + R + R + "-ws"},
    {"Braille blank pattern U+2800", "\xE2\xA0\x80", R},
    {"Braille patterns that draw dots kept", "\xE2\xA0\x81", "\xE2\xA0\x81"},
    {"the blank symbol, which draws one, kept", "\xE2\x90\xA2", "\xE2\x90\xA2"},
    {"joiner between two symbols that are no pictographs", "a^\xE2\x80\x8D`b", "a^" + R + "`b"},
    {"joiner between two currency signs", "\xE2\x82\xAC\xE2\x80\x8D\xC2\xA3", "\xE2\x82\xAC" + R + "\xC2\xA3"},
    {"joiner after a skin tone kept (woman, medium skin tone, laptop)",
     "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x92\xBB",
     "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x92\xBB"},
    {"presentation selector after a pictograph kept, a second one not",
     "\xE2\x9D\xA4\xEF\xB8\x8F\xEF\xB8\x8F", "\xE2\x9D\xA4\xEF\xB8\x8F" + R},
    {"zero-width joiner between Devanagari letters kept (KA, VIRAMA, ZWJ, SSA)",
     "\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8D\xE0\xA4\xB7", "\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8D\xE0\xA4\xB7"},
    {"non-joiner between letters of two Indic scripts", "\xE0\xA4\x95\xE2\x80\x8C\xE0\xA6\x95",
     "\xE0\xA4\x95" + R + "\xE0\xA6\x95"},
    {"non-joiner between an Indic digit and letter", "\xE0\xA5\xA6\xE2\x80\x8C\xE0\xA4\x95",
     "\xE0\xA5\xA6" + R + "\xE0\xA4\x95"},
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

// A UTF-16 name given and as it is shown.
struct Utf16Case {
    const char* what;
    std::u16string given;
    std::u16string shown;
};

}  // namespace

// Each case is checked three ways: UTF-8 to UTF-8, UTF-8 to UTF-16, and applying the rule to the
// result again. The UTF-16 result is derived from the UTF-8 one, so both encodings must make the
// same replacements in the same places.
TEST(VisibleName, ReplacesEveryHiddenCharacterAndInvalidSequenceOneForOne)
{
    for (const auto& c : Cases) {
        EXPECT_EQ(VisibleName(c.given), c.shown) << c.what;
        EXPECT_EQ(VisibleName16(c.given), QString::fromUtf8(c.shown).toStdU16String()) << c.what;
        // Cleaning what is already clean changes nothing, so every layer may apply the rule.
        EXPECT_EQ(VisibleName(c.shown), c.shown) << c.what;
    }
}

TEST(VisibleName, Utf16TextFollowsTheSameRule)
{
    // In the last case the first high surrogate is followed by another high one, so it is lone and
    // is replaced, while the second pairs with the low one and is kept.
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
    for (const auto& c : cases) {
        EXPECT_EQ(VisibleName(std::u16string_view(c.given)), c.shown) << c.what;
        // The same name held as Qt text, as the probes, the window and the outputs hold it.
        EXPECT_EQ(VisibleText(QString::fromStdU16String(c.given)).toStdU16String(), c.shown) << c.what;
    }
}

TEST(BlankEndsShown, EachBlankAtEitherEndIsDrawnAsTheSignForOne)
{
    // Only blanks at the ends become U+2423, one sign for each blank, of any width. Blanks inside,
    // a replacement character at the end, and a surrogate pair before a final space are left as
    // they are.
    const Utf16Case cases[] = {
        {"no blank", u"alpha-ws", u"alpha-ws"},
        {"a no-break space after", u"alpha-ws\u00A0", u"alpha-ws\u2423"},
        {"en and ideographic spaces after, one sign each", u"alpha-ws\u2002\u3000", u"alpha-ws\u2423\u2423"},
        {"a no-break space before", u"\u00A0alpha-ws", u"\u2423alpha-ws"},
        {"plain spaces on both ends", u"  gamma ", u"\u2423\u2423gamma\u2423"},
        {"blanks inside stay", u"sala\u00A0de  reuniones", u"sala\u00A0de  reuniones"},
        {"a replacement at the end is no blank", u"alpha-ws\uFFFD", u"alpha-ws\uFFFD"},
        {"a character outside the BMP at the end", u"pc\U0001F5A5 ", u"pc\U0001F5A5\u2423"},
        {"empty", u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlankEndsShown(c.given), c.shown) << c.what;
}

TEST(VisibleName, HiddenCharactersAreTheControlsSeparatorsFormatAndDefaultIgnorableCharacters)
{
    // Lists every code point below 0x2100 that the rule hides and compares the whole list. Hiding
    // one more character in that range, or one fewer, fails the test.
    std::u32string hidden;
    for (char32_t c = 0; c < 0x2100; ++c)
        if (IsHiddenInName(c))
            hidden += c;
    std::u32string expected;
    // C0 controls, then DEL and the C1 controls.
    for (char32_t c = 0; c < 0x20; ++c)
        expected += c;
    for (char32_t c = 0x7F; c <= 0x9F; ++c)
        expected += c;
    expected += U"\u00AD\u034F\u0600\u0601\u0602\u0603\u0604\u0605\u061C\u06DD\u070F\u0890\u0891\u08E2";
    expected += U"\u115F\u1160\u17B4\u17B5\u180B\u180C\u180D\u180E\u180F";
    expected += U"\u200B\u200C\u200D\u200E\u200F\u2028\u2029\u202A\u202B\u202C\u202D\u202E";
    expected += U"\u2060\u2061\u2062\u2063\u2064\u2065\u2066\u2067\u2068\u2069\u206A\u206B\u206C\u206D\u206E\u206F";
    EXPECT_EQ(hidden, expected);
    // Spot checks above 0x2100, including fillers, variation selectors, the byte order mark, and
    // characters in the supplementary planes up to the end of the tag and selector ranges.
    for (char32_t c : {U'\u2800', U'\u3164', U'\uFE00', U'\uFE0F', U'\uFEFF', U'\uFFA0', U'\uFFF9', U'\U0001BCA0',
                       U'\U0001D173', U'\U000E0001', U'\U000E0020', U'\U000E007F', U'\U000E0100', U'\U000E01EF',
                       U'\U000E0FFF'})
        EXPECT_TRUE(IsHiddenInName(c)) << std::hex << static_cast<unsigned>(c);
    // Characters that must stay visible: the ASCII space, the ideographic space and the no-break
    // space, the blank symbol, a Braille pattern that draws dots, and a skin tone modifier.
    for (char32_t c : {U' ', U'\u00A0', U'\u2422', U'\u2801', U'\u3000', U'\uA8F9', U'\U0001F600', U'\U0001F3FB'})
        EXPECT_FALSE(IsHiddenInName(c)) << std::hex << static_cast<unsigned>(c);
}
