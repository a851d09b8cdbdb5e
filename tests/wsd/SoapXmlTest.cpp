// The SOAP reader's bounds at their exact edges: one below, at, and one above each.
#include <gtest/gtest.h>

#include "platform/net/SoapXml.h"
#include "tests/wsd/Captured.h"

using namespace platform::net;
using wsd_test::Nested;

namespace {

// A well-formed document of exactly size bytes, padded inside a comment.
std::string DocumentOfSize(std::size_t size)
{
    const std::string start = "<a><!--", end = "--></a>";
    return start + std::string(size - start.size() - end.size(), 'p') + end;
}

std::string Text(qsizetype units)
{
    return std::string(static_cast<std::size_t>(units), 't');
}

struct Bound {
    const char* Label;
    std::string Xml;
    bool Read;
};

void PrintTo(const Bound& c, std::ostream* out)
{
    *out << c.Label;
}

class SoapBounds : public ::testing::TestWithParam<Bound> {};

TEST_P(SoapBounds, HoldAtTheEdgeAndRefuseOneBeyond)
{
    EXPECT_EQ(ParseSoap(GetParam().Xml).has_value(), GetParam().Read);
}

const qsizetype Half = MaxSoapText / 2;

INSTANTIATE_TEST_SUITE_P(
    Edges, SoapBounds,
    ::testing::Values(
        Bound{"depthOneBelow", Nested(MaxSoapDepth - 1), true},
        Bound{"depthAtTheCap", Nested(MaxSoapDepth), true},
        Bound{"depthOneAbove", Nested(MaxSoapDepth + 1), false},
        Bound{"sizeOneBelow", DocumentOfSize(MaxSoapBytes - 1), true},
        Bound{"sizeAtTheCap", DocumentOfSize(MaxSoapBytes), true},
        Bound{"sizeOneAbove", DocumentOfSize(MaxSoapBytes + 1), false},
        Bound{"textOneBelow", "<a>" + Text(MaxSoapText - 1) + "</a>", true},
        Bound{"textAtTheCap", "<a>" + Text(MaxSoapText) + "</a>", true},
        Bound{"textOneAbove", "<a>" + Text(MaxSoapText + 1) + "</a>", false},
        // Pieces of one element's text split by comments or by a child still add up to that element's text.
        Bound{"textSplitByACommentAtTheCap", "<a>" + Text(Half) + "<!--c-->" + Text(Half) + "</a>", true},
        Bound{"textSplitByACommentOneAbove", "<a>" + Text(Half) + "<!--c-->" + Text(Half + 1) + "</a>", false},
        Bound{"textSplitByManyCommentsOneAbove",
              "<a>" + Text(Half) + "<!--1-->" + Text(Half / 2) + "<!--2-->" + Text(Half / 2 + 1) + "</a>", false},
        Bound{"textAroundAChildOneAbove", "<a>" + Text(Half) + "<b/>" + Text(Half + 1) + "</a>", false},
        // The cap is per element: a child's text is not its parent's.
        Bound{"parentAndChildEachAtTheCap", "<a>" + Text(MaxSoapText) + "<b>" + Text(MaxSoapText) + "</b></a>",
              true}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(SoapXml, TextSplitByCommentsIsJoined)
{
    const auto root = ParseSoap("<a>" + Text(Half) + "<!--c-->" + Text(Half) + "</a>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Text.size(), MaxSoapText);
}

}  // namespace
