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
