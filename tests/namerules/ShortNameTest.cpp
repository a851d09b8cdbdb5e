// A name cut for a short line: kept whole up to the limit, otherwise its beginning and "…" within the limit.
#include <gtest/gtest.h>

#include <string>

#include "namerules/ShortName.h"

using namerules::ShortName;

namespace {

TEST(ShortName, CutsAtTheLimitWithoutSplittingACharacter)
{
    struct Case {
        const char* what;
        std::u16string name;
        std::size_t max;
        std::u16string shown;
    };
    const Case cases[] = {
        {"shorter than the limit", u"alpha-ws", 10, u"alpha-ws"},
        {"at the limit", u"alpha-ws", 8, u"alpha-ws"},
        {"one over", u"alpha-ws", 7, u"alpha-\u2026"},
        {"a pair that would be split is left out whole", u"ab\U0001F5A5cd", 4, u"ab\u2026"},
        {"a pair that fits is kept", u"a\U0001F5A5cd", 4, u"a\U0001F5A5\u2026"},
        {"a million characters", std::u16string(1 << 20, u'x'), 255, std::u16string(254, u'x') + u"\u2026"},
        {"empty", u"", 2, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortName(c.name, c.max), c.shown) << c.what;
}

}  // namespace
