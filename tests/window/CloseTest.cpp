// Closing the window while a scan waits in a pause: the scan returns at once and touches nothing more.
#include <QApplication>
#include <QKeyEvent>

#include "WindowTest.h"

namespace {

struct CloseCase {
    const char* mode;
    bool sweep;
    double closeAt;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.mode;
}

class CloseDuringScan : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringScan, TheScanReturnsAtOnceTouchingNoWidget)
{
    if (GetParam().sweep)
        ChooseSweep();
    os.ForwardNames["alpha"] = {198, 18, 0, 10};
    os.Servers = {u"alpha", u"alpha", u"alpha"};
    Host("198.18.0.10");
    Host("192.168.1.2");
    window->show();

    std::size_t callsAtClose = 0;
    int waitsAtClose = 0;
    QString labelAtClose;
    int rowsAtClose = 0;
    os.At(GetParam().closeAt, [&] {
        window->close();
        callsAtClose = os.Calls.size();
        waitsAtClose = os.WaitCount;
        labelAtClose = window->lblIP->text();
        rowsAtClose = window->ListIP->count();
    });

    Press();

    ASSERT_GT(callsAtClose, 0u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(os.Calls.size(), callsAtClose);  // no probe after the close
    EXPECT_EQ(os.WaitCount, waitsAtClose);     // and no further pause
    EXPECT_EQ(window->lblIP->text(), labelAtClose);
    EXPECT_EQ(window->ListIP->count(), rowsAtClose);
    EXPECT_GT(rowsAtClose, 0);
    EXPECT_TRUE(lnrc::ScanEnded.isNull());  // neither end ran
    EXPECT_FALSE(lnrc::StopRequested);
    EXPECT_FALSE(window->TimerShow->Enabled());
    EXPECT_TRUE(ShowsStopFace());
}

INSTANTIATE_TEST_SUITE_P(Modes, CloseDuringScan,
                         ::testing::Values(CloseCase{"Sweep", true, WindowTest::InSweepPause(5)},
                                           CloseCase{"Neighbourhood", false, WindowTest::InNamePause(1)}),
                         [](const auto& info) { return std::string(info.param.mode); });

// The start pause comes before the mode is read: a close there leaves both modes before their first probe.
class CloseInStartPause : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseInStartPause, NothingIsProbedOrShown)
{
    if (GetParam().sweep)
        ChooseSweep();
    os.ForwardNames["alpha"] = {198, 18, 0, 10};
    os.Servers = {u"alpha"};
    Host("198.18.0.10");
    Host("192.168.1.2");
    window->show();
    int waitsAtClose = -1;
    os.At(GetParam().closeAt, [&] {
        window->close();
        waitsAtClose = os.WaitCount;
    });

    Press();

    ASSERT_EQ(waitsAtClose, 1);  // the close came in the start pause's first wait
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(os.Calls, std::vector<std::string>{});  // no lookup, browse, echo or address asked
    EXPECT_EQ(os.WaitCount, waitsAtClose);
    EXPECT_TRUE(writes.empty());
    EXPECT_FALSE(window->lblIP->isVisibleTo(window.get()));
    EXPECT_EQ(window->lblIP->text(), QStringLiteral("192.168.1.198"));  // the caption the form was built with
    EXPECT_TRUE(os.Messages.empty());
    EXPECT_TRUE(lnrc::ScanEnded.isNull());
    EXPECT_FALSE(window->TimerShow->Enabled());
    EXPECT_TRUE(ShowsStopFace());
}

INSTANTIATE_TEST_SUITE_P(Modes, CloseInStartPause,
                         ::testing::Values(CloseCase{"Sweep", true, 10}, CloseCase{"Neighbourhood", false, 10}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(WindowTest, ClosingDuringANestedScanEndsBothRuns)
{
    ChooseSweep();
    window->show();
    PressAt(InSweepPause(5));
    PressAt(InSweepPause(5) + 1);
    os.At(InSweepPause(3, InSweepPause(5) + 1), [&] { window->close(); });

    Press();

    EXPECT_EQ(Echoes(), Join({Range("192.168.1.", 1, 4), Range("192.168.1.", 1, 2)}));
    EXPECT_TRUE(lnrc::ScanEnded.isNull());
    EXPECT_FALSE(window->TimerShow->Enabled());
}

TEST_F(WindowTest, EscapeLeavesTheWindowOpen)
{
    window->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &escape);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
