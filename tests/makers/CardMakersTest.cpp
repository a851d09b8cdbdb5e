// The IEEE registry reader: rows as the real files write them, malformed rows, and the longest block winning.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>  // getpid

#include <gtest/gtest.h>

#include "makers/CardMakers.h"

namespace {

// Shaped like Debian's ieee-data files: CRLF line ends, a header, quoted fields with commas, doubled quotes and a
// line break, blocks of every length nested in one another, and rows that must be skipped.
const std::string Registry =
    "Registry,Assignment,Organization Name,Organization Address\r\n"
    "MA-L,001A2B,Ayecom Technology Co. Ltd.,Taipei TW 231 \r\n"
    "MA-L,0050C2,IEEE Registration Authority,445 Hoes Lane Piscataway NJ US 08554 \r\n"
    "IAB,0050C27D5,DEUTA-WERKE GmbH,Paffrather Strasse 140 Bergisch-Gladbach NRW DE 51465 \r\n"
    "MA-L,70B3D5,IEEE Registration Authority,445 Hoes Lane Piscataway NJ US 08554 \r\n"
    "MA-S,70B3D5F2F,TELEPLATFORMS,\"Polbina st., 3/1 Moscow  RU 109388 \"\r\n"
    "MA-M,208593B,IOG Products LLC,9737 LURLINE AVENUE CHATSWORTH CA US 91311 \r\n"
    "MA-L,B0C5CA,\"Tool, Maker & Sons\",\"Somewhere\"\r\n"
    "MA-M,B0C5CAF,Private,\r\n"
    "MA-L,001EFC,\"JSC \"\"MASSA-K\"\"\",\"15, A, Pirogovskaya nab.\r\nSaint-Petersburg  RU 194044 \"\r\n"
    "MA-L,a047d7,Best IT World (India) Pvt Ltd,\"87, Mistry Complex,, Midc Cross Road \"\"A\"\", Mumbai IN \"\r\n"
    "MA-L,3C22FB,Apple  Inc.,Cupertino\r\n"
    "\r\n"
    "MA-L,00AB,Too Short Ltd,\r\n"          // assignment shorter than its registry's
    "MA-S,001126,Short Small Ltd,\r\n"      // an MA-L length under MA-S
    "MA-L,00ZZ11,Not Hex Ltd,\r\n"
    "MA-X,001122,Unknown Registry Ltd,\r\n"
    "CID,001127,Company Id Ltd,\r\n"        // company IDs are no card addresses
    "MA-L,001123\r\n"                        // too few fields
    "MA-L,001124,,\r\n"                      // no maker
    "MA-L,001EFC,Second Listing Ltd,\r\n"    // a block listed again keeps its first maker
    "MA-L,D4BED9,Dell Inc.,Round Rock\r\n"
    "MA-L,F0D1A9,Apple, Inc.,Cupertino\r\n"  // unquoted comma: the maker ends at it
    "MA-L,0A0B0C,\"Open Quote Ltd";          // a quote never closed swallows only the end of the file

struct MacCase {
    const char* Label;
    std::array<std::uint8_t, 6> Mac;
    const char* Maker;
};

void PrintTo(const MacCase& c, std::ostream* out)
{
    *out << c.Label;
}

class CardMakersTable : public ::testing::TestWithParam<MacCase> {
protected:
    static void SetUpTestSuite()
    {
        std::istringstream in(Registry);
        Taken = Makers.Read(in);
    }
    static inline CardMakers Makers;
    static inline std::size_t Taken = 0;
};

TEST_F(CardMakersTable, TakesEveryWellFormedRowAndSkipsTheRest)
{
    // 14 well-formed rows (one repeats an earlier block) and the unclosed quote at the very end.
    EXPECT_EQ(Taken, 15u);
    EXPECT_EQ(Makers.Count(), 15u);
    EXPECT_FALSE(Makers.Empty());
}

TEST_P(CardMakersTable, LongestAssignedBlockNamesTheMaker)
{
    EXPECT_EQ(Makers.MakerOf(GetParam().Mac), GetParam().Maker);
}

INSTANTIATE_TEST_SUITE_P(
    Macs, CardMakersTable,
    ::testing::Values(
        MacCase{"maL", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "Ayecom Technology Co. Ltd."},
        MacCase{"maLLowerCaseAssignment", {0xA0, 0x47, 0xD7, 0x00, 0x00, 0x01}, "Best IT World (India) Pvt Ltd"},
        MacCase{"maLLastOfItsBlock", {0x00, 0x1A, 0x2B, 0xFF, 0xFF, 0xFF}, "Ayecom Technology Co. Ltd."},
        MacCase{"iabInsideItsMaL", {0x00, 0x50, 0xC2, 0x7D, 0x50, 0x42}, "DEUTA-WERKE GmbH"},
        MacCase{"maLAroundAnIab", {0x00, 0x50, 0xC2, 0x7D, 0x60, 0x42}, "IEEE Registration Authority"},
        MacCase{"maS", {0x70, 0xB3, 0xD5, 0xF2, 0xF0, 0x01}, "TELEPLATFORMS"},
        MacCase{"maSNeighbourFallsToMaL", {0x70, 0xB3, 0xD5, 0xF2, 0xE0, 0x01}, "IEEE Registration Authority"},
        MacCase{"maM", {0x20, 0x85, 0x93, 0xB1, 0x23, 0x45}, "IOG Products LLC"},
        MacCase{"maMWithoutMaLAround", {0x20, 0x85, 0x93, 0xC1, 0x23, 0x45}, ""},
        MacCase{"maMInsideItsMaL", {0xB0, 0xC5, 0xCA, 0xF0, 0x00, 0x01}, "Private"},
        MacCase{"maLAroundAnMaM", {0xB0, 0xC5, 0xCA, 0xE0, 0x00, 0x01}, "Tool, Maker & Sons"},
        MacCase{"doubledQuotesAndALineBreak", {0x00, 0x1E, 0xFC, 0x01, 0x02, 0x03}, "JSC \"MASSA-K\""},
        MacCase{"blanksInsideKept", {0x3C, 0x22, 0xFB, 0x5E, 0x77, 0x42}, "Apple  Inc."},
        MacCase{"rowsAfterTheBadOnes", {0xD4, 0xBE, 0xD9, 0x01, 0x02, 0x57}, "Dell Inc."},
        MacCase{"unquotedCommaEndsTheMaker", {0xF0, 0xD1, 0xA9, 0x3E, 0x8C, 0x64}, "Apple"},
        MacCase{"unclosedQuoteAtTheEnd", {0x0A, 0x0B, 0x0C, 0x00, 0x00, 0x01}, "Open Quote Ltd"},
        MacCase{"unknown", {0x00, 0x00, 0x5E, 0x00, 0x01, 0x01}, ""},
        MacCase{"tooShortRowSkipped", {0x00, 0xAB, 0x00, 0x00, 0x00, 0x01}, ""},
        MacCase{"maLLengthUnderMaSSkipped", {0x00, 0x11, 0x26, 0x00, 0x00, 0x01}, ""},
        MacCase{"notHexSkipped", {0x00, 0x11, 0x11, 0x00, 0x00, 0x01}, ""},
        MacCase{"unknownRegistrySkipped", {0x00, 0x11, 0x22, 0x00, 0x00, 0x01}, ""},
        MacCase{"companyIdSkipped", {0x00, 0x11, 0x27, 0x00, 0x00, 0x01}, ""},
        MacCase{"tooFewFieldsSkipped", {0x00, 0x11, 0x23, 0x00, 0x00, 0x01}, ""},
        MacCase{"noMakerSkipped", {0x00, 0x11, 0x24, 0x00, 0x00, 0x01}, ""},
        MacCase{"allZeros", {0, 0, 0, 0, 0, 0}, ""},
        MacCase{"allOnes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(CardMakers, EmptyOrHeaderOnlyTextTakesNothing)
{
    for (const std::string text : {"", "Registry,Assignment,Organization Name,Organization Address\r\n", "\r\n\r\n"}) {
        CardMakers makers;
        std::istringstream in(text);
        EXPECT_EQ(makers.Read(in), 0u);
        EXPECT_TRUE(makers.Empty());
        EXPECT_EQ(makers.MakerOf({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}), "");
    }
}

TEST(CardMakers, RowsLongerThanOneChunkAreReadWhole)
{
    // Chunks are read 64 KiB at a time; a field that spans chunk ends must still come out whole.
    const std::string longAddress(200000, 'x');
    const std::string text = "MA-L,001A2B,First Ltd,\"" + longAddress + "\"\r\nMA-L,001A2C,Second Ltd,x\r\n";
    CardMakers makers;
    std::istringstream in(text);
    EXPECT_EQ(makers.Read(in), 2u);
    EXPECT_EQ(makers.MakerOf({0x00, 0x1A, 0x2C, 0, 0, 1}), "Second Ltd");
}

TEST(CardMakers, FolderGivesEveryRegistryFileItHolds)
{
    const auto folder = std::filesystem::temp_directory_path() / ("card-makers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "oui.csv") << "Registry,Assignment,Organization Name,Organization Address\r\n"
                                         "MA-L,70B3D5,IEEE Registration Authority,x\r\n";
    std::ofstream(folder / "oui36.csv") << "Registry,Assignment,Organization Name,Organization Address\r\n"
                                           "MA-S,70B3D5F2F,TELEPLATFORMS,x\r\n";
    // No mam.csv or iab.csv: the files that are there still count.
    const CardMakers makers = CardMakers::FromFolder(folder.string());
    EXPECT_EQ(makers.Count(), 2u);
    EXPECT_EQ(makers.MakerOf({0x70, 0xB3, 0xD5, 0xF2, 0xF0, 0x01}), "TELEPLATFORMS");
    EXPECT_EQ(makers.MakerOf({0x70, 0xB3, 0xD5, 0x00, 0x00, 0x01}), "IEEE Registration Authority");

    // The IAB blocks (00-50-C2-...) share the 36-bit table with MA-S but are read after it and sort before it:
    // both files' blocks must still be found.
    std::ofstream(folder / "iab.csv") << "Registry,Assignment,Organization Name,Organization Address\r\n"
                                         "IAB,0050C2FFE,Last Iab Ltd,x\r\n"
                                         "IAB,0050C27D5,DEUTA-WERKE GmbH,x\r\n";
    std::ofstream(folder / "mam.csv") << "Registry,Assignment,Organization Name,Organization Address\r\n"
                                         "MA-M,208593B,IOG Products LLC,x\r\n";
    const CardMakers all = CardMakers::FromFolder(folder.string());
    EXPECT_EQ(all.Count(), 5u);
    EXPECT_EQ(all.MakerOf({0x00, 0x50, 0xC2, 0x7D, 0x50, 0x42}), "DEUTA-WERKE GmbH");
    EXPECT_EQ(all.MakerOf({0x00, 0x50, 0xC2, 0xFF, 0xE0, 0x01}), "Last Iab Ltd");
    EXPECT_EQ(all.MakerOf({0x70, 0xB3, 0xD5, 0xF2, 0xF0, 0x01}), "TELEPLATFORMS");
    EXPECT_EQ(all.MakerOf({0x20, 0x85, 0x93, 0xB1, 0x23, 0x45}), "IOG Products LLC");
    std::filesystem::remove_all(folder);

    EXPECT_TRUE(CardMakers::FromFolder(folder.string()).Empty());  // the package is not installed
}

}  // namespace
