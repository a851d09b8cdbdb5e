// Pause on the fake clock, FindLast, and the file helpers on a scratch folder.
#include <cstdint>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FileHelpersTest.h"
#include "lnrc/lnrc.h"
#include "platform/fake/FakePlatform.h"

namespace {

struct FindCase {
    QString Text;
    QString Find;
    std::int32_t Start;
    std::int32_t Expected;
};

void PrintTo(const FindCase& c, std::ostream* out)
{
    *out << '"' << c.Text.toStdString() << "\" \"" << c.Find.toStdString() << "\" " << c.Start;
}

class FindLastTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindLastTest, LastOccurrenceAtOrBeforeStart)
{
    const FindCase& c = GetParam();
    EXPECT_EQ(lnrc::FindLast(c.Text, c.Find, c.Start, 0), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, FindLastTest,
                         ::testing::Values(FindCase{"192.168.1.5", ".", -1, 10},  //
                                           FindCase{"", ".", -1, 0},              //
                                           FindCase{"abc", "", -1, 4},            //
                                           FindCase{"abc", "abcd", -1, 0},        //
                                           FindCase{"10.0.0.5", "x", -1, 0},      //
                                           FindCase{"aaa", "aa", -1, 2},          //
                                           FindCase{"a.b.c", ".", 3, 2},          //
                                           FindCase{"a.b.c", ".", 0, 4},          //
                                           FindCase{"abc", "", 2, 2},             //
                                           FindCase{"Abc", "a", -1, 0}));

// The starts the sweep never passes, and texts too short for what is sought: a start beyond the last place the find
// could begin searches from that place, one below 1 from there as well.
INSTANTIATE_TEST_SUITE_P(EdgeCases, FindLastTest,
                         ::testing::Values(FindCase{"", "", -1, 0},                     // an empty text first
                                           FindCase{"", "", 5, 0},                      //
                                           FindCase{"", ".", 1, 0},                     //
                                           FindCase{"a.b.c", ".", 99, 4},               // beyond the end
                                           FindCase{"a.b.c", ".", 5, 4},                // the last place
                                           FindCase{"a.b.c", ".", 6, 4},                // one past it
                                           FindCase{"a..b", "..", 4, 2},                // past where ".." fits
                                           FindCase{"a.b", ".", INT32_MAX, 2},          //
                                           FindCase{"a.b", ".", INT32_MIN, 2},          //
                                           FindCase{"abc", "", 10, 4},                  //
                                           FindCase{"abc", "", 4, 4},                   //
                                           FindCase{"a.b", ".", 1, 0},                  // nothing at or before it
                                           FindCase{".ab", ".", 1, 1},                  //
                                           FindCase{"aaa", "aa", 1, 1},                 //
                                           FindCase{"ab", "abc", 1, 0},                 // longer than the text
                                           FindCase{"ab", "abc", 99, 0},                //
                                           FindCase{"abc", "abc", -1, 1},               // as long as the text
                                           FindCase{"abc", "abc", 7, 1},                //
                                           FindCase{"abc", "abd", -1, 0}));

TEST(Pause, ZeroOrLessHandlesNothing)
{
    platform::FakePlatform os;
    bool ran = false;
    os.At(0, [&] { ran = true; });
    lnrc::Pause(os, 0);
    lnrc::Pause(os, -5);
    EXPECT_EQ(os.WaitCount, 0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(os.NowMs, 0);
}

TEST(Pause, WaitsOnTheClockWhileHandlingEvents)
{
    platform::FakePlatform os;
    os.NowMs = 1000;
    double handledAt = -1;
    os.At(1010, [&] { handledAt = os.NowMs; });
    lnrc::Pause(os, 50);
    EXPECT_GE(os.WaitCount, 1);
    EXPECT_EQ(handledAt, 1010);
    EXPECT_GE(os.NowMs, 1050);
}

// Closing the window ends a scan's pause at once: the program is quitting, its event loops return at once, and the
// pause must not spin on them until its time is up.
TEST(Pause, ReturnsOnceTheWindowIsClosing)
{
    platform::FakePlatform os;
    os.WaitEndsAfterAnEvent = true;
    os.At(10, [] { lnrc::Closing = true; });
    lnrc::Pause(os, 200);
    const double returnedAt = os.NowMs;
    const int waits = os.WaitCount;
    lnrc::Closing = false;
    EXPECT_LT(returnedAt, 200);
    EXPECT_EQ(waits, 1);
}

TEST_F(FileHelpersTest, NullAndMissingPathsArePresentNowhere)
{
    for (const QVariant& path : {QVariant(), QVariant(QString()), QVariant(PathOf("missing.txt"))}) {
        EXPECT_FALSE(lnrc::FileExists(path)) << path.toString().toStdString();
        EXPECT_TRUE(lnrc::DeleteIfPresent(path)) << path.toString().toStdString();
    }
}

TEST_F(FileHelpersTest, EmptyFileIsPresentAndDeletedOnce)
{
    const QVariant path(MakeFile("ip_macs.txt"));
    EXPECT_TRUE(lnrc::FileExists(path));
    EXPECT_TRUE(lnrc::DeleteIfPresent(path));
    EXPECT_FALSE(QFile::exists(path.toString()));
    EXPECT_TRUE(lnrc::DeleteIfPresent(path));
}

TEST_F(FileHelpersTest, FolderIsNoFileAndStays)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    const QVariant path(PathOf("folder"));
    EXPECT_FALSE(lnrc::FileExists(path));
    EXPECT_TRUE(lnrc::DeleteIfPresent(path));
    EXPECT_TRUE(QDir(path.toString()).exists());
}

}  // namespace
