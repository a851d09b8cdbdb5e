// The file types of the save dialog as Windows' common dialog takes them: pairs of a description and its patterns,
// each ended by a nul, the list by one more, and the extension a name typed without one gets.
#include <gtest/gtest.h>

#include "platform/windows/SaveDialogFilter.h"

namespace {

struct Case {
    const char* Filter;
    std::u16string Pairs;
    std::u16string Extension;
};

class SaveDialogFilters : public ::testing::TestWithParam<Case> {};

TEST_P(SaveDialogFilters, BecomeThePairsTheCommonDialogTakes)
{
    const auto out = platform::win::SaveDialogFilterOf(QString::fromUtf8(GetParam().Filter));
    EXPECT_EQ(out.Pairs, GetParam().Pairs);
    EXPECT_EQ(out.Extension, GetParam().Extension);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    SaveDialog, SaveDialogFilters,
    ::testing::Values(Case{"Valores separados (*.csv)", u"Valores separados (*.csv)\0*.csv\0\0"s, u"csv"},
                      // Qt's blanks between patterns are the dialog's semicolons; several patterns add no extension.
                      Case{"Texto (*.txt *.log)", u"Texto (*.txt *.log)\0*.txt;*.log\0\0"s, u""},
                      // The first type's extension, each type its own pair.
                      Case{"CSV (*.csv);;Todos los archivos (*)",
                           u"CSV (*.csv)\0*.csv\0Todos los archivos (*)\0*\0\0"s, u"csv"},
                      // No patterns in brackets: every file.
                      Case{"Cualquiera", u"Cualquiera\0*.*\0\0"s, u""},
                      Case{"", u"\0"s, u""}));

}  // namespace
