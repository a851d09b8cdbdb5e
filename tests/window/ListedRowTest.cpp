// Which rows the memory's answer marks: only the rows the scan run itself wrote and the lists still show, and none
// when the answer is not one memory per host.
#include <gtest/gtest.h>

#include "window/ListedRow.h"

namespace {

using Marks = std::vector<std::pair<int, std::size_t>>;

struct MarkCase {
    const char* Label;
    std::size_t Memories;
    std::vector<ListedRow> Hosts;
    int Clearing;
    int RowCount;
    Marks Expected;
};

void PrintTo(const MarkCase& c, std::ostream* out)
{
    *out << c.Label;
}

class MarkedRows : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkedRows, AreTheRunsOwnThatAreStillListed)
{
    const MarkCase& c = GetParam();
    EXPECT_EQ(RowsToMark(c.Memories, c.Hosts, c.Clearing, c.RowCount), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MarkedRows,
    ::testing::Values(
        MarkCase{"EveryHostListed", 2, {{1, 0}, {1, 1}}, 1, 2, Marks{{0, 0}, {1, 1}}},
        // Present without echo: remembered, never listed.
        MarkCase{"HostWithoutEcho", 3, {{1, 0}, {1, -1}, {1, 1}}, 1, 2, Marks{{0, 0}, {1, 2}}},
        // A scan nested in a pause cleared the lists: the rows before it are gone, those after it are the run's.
        MarkCase{"ClearedByANestedScan", 3, {{1, 0}, {1, 1}, {2, 3}}, 2, 4, Marks{{3, 2}}},
        MarkCase{"FewerMemoriesThanHosts", 1, {{1, 0}, {1, 1}}, 1, 2, Marks{}},
        MarkCase{"MoreMemoriesThanHosts", 3, {{1, 0}, {1, 1}}, 1, 2, Marks{}},
        MarkCase{"RowBeyondTheLists", 2, {{1, 0}, {1, 5}}, 1, 2, Marks{{0, 0}}}),
    [](const auto& info) { return std::string(info.param.Label); });

}  // namespace
