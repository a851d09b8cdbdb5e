// The display after a scan: blinking, the final tick, the empty-list endings and ticks that must not stack boxes.
#include "tests/display/ColourLog.h"
#include "tests/window/WindowTest.h"

#include <QRadioButton>
#include <QScrollBar>

namespace {

const QColor Yellow(255, 255, 0);
const QColor Green(0, 255, 0);
const QColor Grey(224, 224, 224);
const QString NoNetwork = QStringLiteral("No he podido analizar la red !");
constexpr double Tick = 400;

using Change = ColourLog::Change;

class DisplayTest : public WindowTest {
protected:
    DisplayTest() : WindowTest(Display::Ticking)
    {
        for (QListWidget* list : {window->ListMAC, window->ListIP, window->ListMACH})
            colours.Watch(list);
    }

    static QColor Back(const QListWidget* list) { return list->viewport()->palette().color(QPalette::Base); }

    // A subnet sweep over 198.18.0.1-255 from the local address 198.18.0.7.
    void UseSweep()
    {
        window->opc_ap->setChecked(true);
        os.Env["COMPUTERNAME"] = "vindra-pc";
        os.ForwardNames["vindra-pc"] = {198, 18, 0, 7};
    }
    void AddHost(const std::string& dotted, const std::string& name)
    {
        os.AddHost(dotted, {0x00, 0x0C, 0x29, 0x3A, 0x5B, 0x7C}, name);
    }
    void NoHosts()
    {
        os.Echoes.clear();
        os.Arp.clear();
    }
    std::vector<Change> AllThree(std::initializer_list<const char*> order, const QColor& colour)
    {
        std::vector<Change> out;
        for (const char* list : order)
            out.push_back({list, colour});
        return out;
    }
    std::vector<Change> Blink(const QColor& colour)
    {
        return AllThree({"ListMAC", "ListIP", "ListMACH"}, colour);
    }
    std::vector<Change> Rest()
    {
        return AllThree({"ListMACH", "ListIP", "ListMAC"}, Grey);
    }
    static void Append(std::vector<Change>& to, const std::vector<Change>& more)
    {
        to.insert(to.end(), more.begin(), more.end());
    }

    ColourLog colours;
};

TEST_F(DisplayTest, AScanWithRowsBlinksSevenTimesThenRestsAndTellsTheDuration)
{
    principal& w = *window;
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    lnrc::ScanStarted = os.Now();
    lnrc::ScanEnded = os.Now().addSecs(75);
    w.cmdMac->setIcon(w.bparaPicture);  // a scan that ran to its end leaves the stop face
    w.TimerShow->SetEnabled(true);

    std::vector<Change> expected;
    for (int count = 1; count <= 7; ++count) {
        os.Advance(Tick);
        Append(expected, Blink(count % 2 == 0 ? Yellow : Green));
        ASSERT_EQ(w.TickCount, count);
        ASSERT_EQ(colours.Changes, expected) << "tick " << count;
        EXPECT_TRUE(os.Messages.empty());
        EXPECT_FALSE(ShowsSearchFace());
        EXPECT_FALSE(w.cmdCopiar->isEnabled());
    }

    os.Advance(Tick);
    Append(expected, Rest());
    EXPECT_EQ(colours.Changes, expected);
    EXPECT_EQ(Back(w.ListMAC), Grey);
    EXPECT_EQ(w.TickCount, 0);
    EXPECT_FALSE(w.TimerShow->Enabled());
    EXPECT_TRUE(ShowsSearchFace());
    EXPECT_TRUE(w.cmdCopiar->isEnabled());
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Text, QStringLiteral("Red procesada...\r\n\r\nDemore solo: 01m:15 segundos"));
    EXPECT_EQ(os.Messages[0].Title, QStringLiteral("  VINDRA"));

    os.Advance(10 * Tick);
    EXPECT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(colours.Changes, expected);
}

// The style keeps the scroll bars' pictures in Qt's pixmap cache under their palette: a blink that gave them a new
// palette each tick would fill that cache a little more with every scan of a long list.
TEST_F(DisplayTest, TheBlinkLeavesTheScrollBarsTheirPalette)
{
    principal& w = *window;
    for (int i = 1; i <= 20; ++i)
        AddRow(QStringLiteral("PC-%1").arg(i), QStringLiteral("192.168.1.%1").arg(i), "00-0C-29-3A-5B-7C");
    w.show();
    lnrc::ScanStarted = lnrc::ScanEnded = os.Now();
    std::vector<qint64> before;
    for (QListWidget* list : {w.ListMACH, w.ListIP, w.ListMAC})
        before.push_back(list->verticalScrollBar()->palette().cacheKey());
    w.cmdMac->setIcon(w.bparaPicture);
    w.TimerShow->SetEnabled(true);

    for (int tick = 1; tick <= 8; ++tick) {
        os.Advance(Tick);
        std::vector<qint64> now;
        for (QListWidget* list : {w.ListMACH, w.ListIP, w.ListMAC})
            now.push_back(list->verticalScrollBar()->palette().cacheKey());
        EXPECT_EQ(now, before) << "tick " << tick;
    }
    EXPECT_FALSE(w.TimerShow->Enabled());
    EXPECT_EQ(Back(w.ListIP), Grey);
}

TEST_F(DisplayTest, TheReportButtonFollowsTheAddressListAlone)
{
    principal& w = *window;
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    w.ListIP->clear();
    w.cmdCopiar->setEnabled(true);
    w.TimerShow->SetEnabled(true);
    os.Advance(8 * Tick);
    EXPECT_EQ(w.TickCount, 0);
    EXPECT_FALSE(w.cmdCopiar->isEnabled());
    EXPECT_EQ(os.Messages.size(), 1u);
}

TEST_F(DisplayTest, TwoEmptyScansInARowPressTheButtonThenSayTheNetworkFailed)
{
    principal& w = *window;  // neighbourhood mode, and the neighbourhood is empty
    w.cmdMac->click();
    ASSERT_TRUE(w.TimerShow->Enabled());
    ASSERT_FALSE(ShowsSearchFace());

    os.Advance(Tick);
    EXPECT_EQ(w.TickCount, 1);
    EXPECT_FALSE(w.TimerShow->Enabled());
    EXPECT_TRUE(os.Messages.empty());
    EXPECT_TRUE(ShowsSearchFace()) << "the press from code acted as a stop press";
    EXPECT_TRUE(lnrc::StopRequested);

    w.cmdMac->click();
    ASSERT_TRUE(w.TimerShow->Enabled());
    os.Advance(Tick);
    EXPECT_EQ(w.TickCount, 2);
    EXPECT_FALSE(w.TimerShow->Enabled());
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Text, NoNetwork);
    EXPECT_EQ(os.Messages[0].Title, QStringLiteral("   Vindra"));
    EXPECT_TRUE(colours.Changes.empty());
}

TEST_F(DisplayTest, AStopPressWhileBlinkingCannotMeasureTheDuration)
{
    principal& w = *window;
    UseSweep();
    AddHost("198.18.0.10", "oficina-1");
    w.cmdMac->click();
    ASSERT_EQ(w.ListMACH->count(), 1);

    os.Advance(3 * Tick);  // more than a second after the scan's end stamp
    ASSERT_EQ(w.TickCount, 3);
    w.cmdMac->click();
    EXPECT_TRUE(ShowsSearchFace());
    EXPECT_FALSE(w.cmdCopiar->isEnabled());

    os.Advance(5 * Tick);
    EXPECT_EQ(w.TickCount, 0);
    EXPECT_EQ(w.ListMACH->count(), 1);
    EXPECT_TRUE(w.cmdCopiar->isEnabled());
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Text, QStringLiteral("Red procesada...\r\n\r\nDemore solo: ??:??"));
}

TEST_F(DisplayTest, AStartPressWhileBlinkingEndsTheDisplayOnTheNextEmptyTick)
{
    principal& w = *window;
    UseSweep();
    AddHost("198.18.0.3", "oficina-1");
    os.At(2000, [&] { w.cmdMac->click(); });  // the user stops the sweep
    w.cmdMac->click();
    ASSERT_EQ(w.ListMACH->count(), 1);
    ASSERT_TRUE(ShowsSearchFace());

    os.Advance(2 * Tick);
    ASSERT_EQ(w.TickCount, 2);
    NoHosts();
    std::size_t echoesWhenShown = 0;
    os.OnMessage = [&](const auto&) { echoesWhenShown = os.CallsStartingWith("echo ").size(); };
    const std::size_t echoesBefore = os.CallsStartingWith("echo ").size();
    w.cmdMac->click();  // a start press: the new sweep clears the lists

    ASSERT_FALSE(os.Messages.empty());
    EXPECT_EQ(os.Messages[0].Text, NoNetwork);
    EXPECT_EQ(w.TickCount, 3);
    EXPECT_LT(echoesWhenShown, echoesBefore + 255) << "the message came while the new sweep was running";
}

TEST_F(DisplayTest, ATickWhileTheNetworkMessageIsOpenShowsNoSecondBox)
{
    principal& w = *window;
    w.TickCount = 1;
    w.TimerShow->SetEnabled(true);
    os.OnMessage = [&](const auto&) {
        w.TimerShow_Timer();
        w.TimerShow_Timer();
    };
    os.Advance(Tick);
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Text, NoNetwork);
    EXPECT_EQ(w.TickCount, 2);
    EXPECT_FALSE(w.TimerShow->Enabled());
}

TEST_F(DisplayTest, ATickWhileTheDurationMessageIsOpenDoesNothing)
{
    principal& w = *window;
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    w.TickCount = 7;
    w.TimerShow->SetEnabled(true);
    os.OnMessage = [&](const auto&) { w.TimerShow_Timer(); };
    os.Advance(Tick);
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(w.TickCount, 0);
    EXPECT_FALSE(w.TimerShow->Enabled());
}

// The user stopped a sweep that found nothing, so the first tick's press starts a fresh sweep; that one finds a
// host, and its rows get a display of their own instead of being left with the stop face and no report button.
TEST_F(DisplayTest, APressFromCodeThatFindsHostsKeepsItsDisplayAndIgnoresTicksMeanwhile)
{
    principal& w = *window;
    UseSweep();
    os.At(1000, [&] { w.cmdMac->click(); });
    w.cmdMac->click();
    ASSERT_EQ(w.ListMACH->count(), 0);
    ASSERT_TRUE(ShowsSearchFace());
    ASSERT_TRUE(w.TimerShow->Enabled());

    AddHost("198.18.0.20", "almacen");
    int countSeenInside = -1;
    os.At(os.NowMs + Tick + 5000, [&] {
        w.TimerShow_Timer();  // a tick while the first tick waits in the press
        countSeenInside = w.TickCount;
    });
    os.Advance(Tick);
    EXPECT_EQ(countSeenInside, 1);
    EXPECT_EQ(w.TickCount, 1);
    EXPECT_TRUE(os.Messages.empty());
    ASSERT_EQ(w.ListMACH->count(), 1);
    EXPECT_TRUE(w.TimerShow->Enabled());

    // The scan inside the press moved the clock on; the next seven ticks are counts 2 to 7 and the final one.
    colours.Changes.clear();
    os.Advance(7 * Tick);
    std::vector<Change> expected;
    for (int count = 2; count <= 7; ++count)
        Append(expected, Blink(count % 2 == 0 ? Yellow : Green));
    Append(expected, Rest());
    EXPECT_EQ(colours.Changes, expected);
    EXPECT_EQ(w.TickCount, 0);
    EXPECT_TRUE(ShowsSearchFace());
    EXPECT_TRUE(w.cmdCopiar->isEnabled());
    ASSERT_EQ(os.Messages.size(), 1u);
    // The sweep inside the press: 50 ms to start and 255 pauses of 50 ms, the probes taking no time.
    EXPECT_EQ(os.Messages[0].Text, QStringLiteral("Red procesada...\r\n\r\nDemore solo: 13 segundos"));
}

TEST_F(DisplayTest, ACounterAtOrPastEightEndsTheDisplayOnItsNextTick)
{
    for (int before : {7, 8, 20}) {
        platform::FakePlatform fresh;
        principal w(fresh);
        w.ListMACH->addItem("A");
        w.ListIP->addItem("10.0.0.1");
        w.ListMAC->addItem("00-00-00-00-00-01");
        w.TickCount = before;
        w.TimerShow->SetEnabled(true);
        fresh.Advance(Tick);
        EXPECT_EQ(w.TickCount, 0) << before;
        EXPECT_FALSE(w.TimerShow->Enabled()) << before;
        EXPECT_EQ(Back(w.ListIP), Grey) << before;
        ASSERT_EQ(fresh.Messages.size(), 1u) << before;
        EXPECT_TRUE(fresh.Messages[0].Text.startsWith(QStringLiteral("Red procesada..."))) << before;
    }
}

}  // namespace
