// The neighbourhood's names as the probes hand them over.
#include <QString>

#include <gtest/gtest.h>

#include "probes/modServer.h"

namespace {

TEST(WideTextAt, ReadsUpToTheTerminator)
{
    EXPECT_EQ(modServer::WideTextAt(nullptr), QString());
    EXPECT_EQ(modServer::WideTextAt(u""), QString());
    EXPECT_EQ(modServer::WideTextAt(u"Büro-PC"), QStringLiteral(u"Büro-PC"));
    EXPECT_EQ(modServer::WideTextAt(u"ab\0cd"), QStringLiteral("ab"));
    EXPECT_EQ(modServer::WideTextAt(u"a\x01" u"b"), QStringLiteral(u"a\uFFFDb"));
}

}  // namespace
