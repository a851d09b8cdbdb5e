// The duration text and the elapsed seconds it is built from.
#include <gtest/gtest.h>

#include "window/DurationText.h"

namespace {

struct DurationCase {
    qint64 Seconds;
    const char* Text;
};

// Each case traces through the expected text. 75 is 1 minute and 15 s. 3725 is 3600 + 125, so 1 h,
// 2 m and 5 s. 90061 is 25 × 3600 + 61, and the hours go past 24. 360061 is 100 h plus 61 s, and
// it reads "00h", so only the last two hour digits show. Zero, one and negative counts each get
// their own text.
TEST(DurationText, WorkedExamples)
{
    const DurationCase cases[] = {
        {0, "casi 1 segundo"},
        {1, "1 segundo"},
        {7, "07 segundos"},
        {59, "59 segundos"},
        {60, "01m:00 segundos"},
        {75, "01m:15 segundos"},
        {3599, "59m:59 segundos"},
        {3600, "01h:00m:00 segundos"},
        {3725, "01h:02m:05 segundos"},
        {90061, "25h:01m:01 segundos"},
        {360061, "00h:01m:01 segundos"},
        {-1, "??:??"},
        {-3725, "??:??"},
    };
    // Streaming the seconds names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(DurationText(c.Seconds), QString::fromUtf8(c.Text)) << c.Seconds;
}

TEST(ElapsedSeconds, CountsWholeSecondsAndGoesNegativeWhenTheStartIsLater)
{
    // The start is half a minute before midnight, so the 75-second span crosses into the next day
    // and still counts 75.
    const QDateTime start(QDate(2026, 3, 14), QTime(23, 59, 30));
    EXPECT_EQ(ElapsedSeconds(start, start.addSecs(75)), 75);
    EXPECT_EQ(ElapsedSeconds(start, start), 0);
    EXPECT_EQ(ElapsedSeconds(start.addSecs(2), start), -2);
}

// A default-constructed QDateTime acts as the moment `zero` holds. 90061 seconds after it is 25 h,
// 1 m and 1 s.
TEST(ElapsedSeconds, AStampNeverTakenCountsAsTheZeroDate)
{
    EXPECT_EQ(ElapsedSeconds(QDateTime(), QDateTime()), 0);
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime later = zero.addSecs(90061);
    EXPECT_EQ(ElapsedSeconds(QDateTime(), later), 90061);
    EXPECT_EQ(ElapsedSeconds(later, QDateTime()), -90061);
}

}  // namespace
