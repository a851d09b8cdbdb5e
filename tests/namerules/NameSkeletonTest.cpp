// Look-alike names: Unicode's skeletons make the ones that read alike equal, and keep the others apart.
#include <gtest/gtest.h>

#include <string>

#include "namerules/NameSkeleton.h"

using namerules::NameSkeleton;

namespace {

struct Pair {
    const char* what;
    std::u16string first;
    std::u16string second;
    bool alike;
};

const Pair Pairs[] = {
    {"Cyrillic a among Latin letters", u"alpha-ws", u"\u0430lpha-ws", true},
    {"Greek omicron and Latin o", u"router", u"r\u03BFuter", true},
    {"a fullwidth letter", u"alpha-ws", u"\uFF41lpha-ws", true},
    {"r n read as m", u"mail", u"rnail", true},
    {"digit one, capital I and small l", u"l1-IIl", u"ll-lll", true},
    {"digit zero and capital O", u"0FICINA", u"OFICINA", true},
    {"mathematical bold letters outside the BMP", u"pc", u"\U0001D429\U0001D41C", true},
    {"a precomposed accent and a combining one", u"caf\u00E9", u"cafe\u0301", true},
    // The prototype step sees the decomposed name: the Cyrillic "ё" holds the "е" that reads as "e", which the
    // precomposed character has no prototype for.
    {"a precomposed Cyrillic letter among Latin ones", u"no\u0451l", u"no\u00EBl", true},
    // A prototype is decomposed again: "㈎" gives "(가)" with a precomposed syllable.
    {"a parenthesised Hangul syllable and the same written out", u"\u320E", u"(\uAC00)", true},
    // Blanks: padding at either end, and a run of them, read as nothing or as one space.
    {"a no-break space after the name", u"alpha-ws", u"alpha-ws\u00A0", true},
    {"an en space after the name", u"alpha-ws", u"alpha-ws\u2002", true},
    {"an ideographic space after the name", u"alpha-ws", u"alpha-ws\u3000", true},
    {"a no-break space before the name", u"alpha-ws", u"\u00A0alpha-ws", true},
    {"plain spaces around the name", u"alpha-ws", u"  alpha-ws ", true},
    {"a Hangul filler after the name", u"alpha-ws", u"alpha-ws\u3164", true},
    {"the sign the list draws for a blank at the end", u"alpha-ws", u"alpha-ws\u2423", true},
    {"two spaces inside and one", u"sala reuniones", u"sala \u2003reuniones", true},
    {"a no-break space inside and a space", u"sala reuniones", u"sala\u00A0reuniones", true},
    {"a blank inside is not dropped", u"salareuniones", u"sala reuniones", false},
    {"a blank between words is not moved", u"sala reuniones", u"salar euniones", false},
    {"different names", u"alpha-ws", u"beta-ws", false},
    {"a letter more", u"alpha-ws", u"alpha-wss", false},
    {"capital and small letters are not confused", u"Router", u"router", false},
    {"an accent is not dropped", u"cafe", u"caf\u00E9", false},
    {"the replacement character stays itself", u"alpha-ws\uFFFD", u"alpha-ws", false},
};

TEST(NameSkeleton, NamesThatReadAlikeHaveOneSkeletonAndOthersDoNot)
{
    for (const Pair& pair : Pairs) {
        SCOPED_TRACE(pair.what);
        EXPECT_EQ(NameSkeleton(pair.first) == NameSkeleton(pair.second), pair.alike);
    }
    EXPECT_EQ(NameSkeleton(u""), u"");
}

}  // namespace
