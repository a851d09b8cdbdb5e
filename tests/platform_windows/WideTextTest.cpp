// The seam carries UTF-8 and Win32 UTF-16: names must cross both ways intact, and what can't be carried shows.
#include <gtest/gtest.h>

#include "platform/windows/WideText.h"

using platform::win::Utf8FromWide;
using platform::win::WideFromUtf8;

TEST(WideText, NamesCrossBothWaysIntact)
{
    const struct {
        const char* What;
        std::string Utf8;
        std::u16string Wide;
    } cases[] = {
        {"empty", "", u""},
        {"ASCII", "ESCRITORIO", u"ESCRITORIO"},
        {"Latin letters with accents", "caf\xC3\xA9-\xC3\xB1" "and\xC3\xBA", u"café-ñandú"},
        {"a character outside the BMP (a surrogate pair)", "pc-\xF0\x9F\x98\x80", u"pc-\U0001F600"},
        {"an embedded NUL is kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Utf8FromWide(c.Wide), c.Utf8);
        EXPECT_EQ(WideFromUtf8(c.Utf8), c.Wide);
    }
}

TEST(WideText, WhatCannotBeCarriedBecomesTheReplacementCharacter)
{
    // A lone surrogate is legal in a Windows name but not in UTF-8; a "?" would pass for part of the name.
    EXPECT_EQ(Utf8FromWide(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf8FromWide(u"x" + std::u16string(1, u'\xDC00')), "x\xEF\xBF\xBD");
    EXPECT_EQ(Utf8FromWide(std::u16string{u'\xDC00', u'\xD800'}), "\xEF\xBF\xBD\xEF\xBF\xBD");  // wrong order
    EXPECT_EQ(WideFromUtf8("a\xFF" "b"), u"a\uFFFDb");
}
