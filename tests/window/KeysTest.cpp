// The keyboard: Enter on a list or an option does nothing, a button acts on Space or Enter only when it has the
// focus, no button is the default, and a held key presses once, also while the scan it started is running.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "WindowTest.h"

namespace {

class Keys : public WindowTest {
protected:
    Keys()
    {
        os.ProgramFolderPath = QStringLiteral("/nonexistent");  // the help button then shows a message
        window->show();
        window->activateWindow();
    }

    // What a key does to widget, as the toolkit delivers it (an ignored key goes on to the window).
    static void Send(QWidget* widget, QEvent::Type type, Qt::Key key, bool autoRepeat = false)
    {
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        QKeyEvent event(type, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(widget, &event);
    }
    static void Tap(QWidget* widget, Qt::Key key)
    {
        widget->setFocus();
        Send(widget, QEvent::KeyPress, key);
        Send(widget, QEvent::KeyRelease, key);
    }
    // A key held down: its first press, then the repeats the keyboard sends while it stays down.
    static void Hold(QWidget* widget, Qt::Key key, int repeats)
    {
        widget->setFocus();
        Send(widget, QEvent::KeyPress, key);
        for (int i = 0; i < repeats; ++i) {
            Send(widget, QEvent::KeyRelease, key, true);
            Send(widget, QEvent::KeyPress, key, true);
        }
    }

    std::size_t HelpPresses() const { return os.Messages.size(); }
    std::size_t ScanPresses() const { return os.CallsStartingWith("enumerate").size(); }
};

TEST_F(Keys, EnterOnAListOrAnOptionPressesNothingEvenAfterAButtonWasUsed)
{
    for (int row = 0; row < 3; ++row) {
        window->ListMACH->addItem(QStringLiteral("host"));
        window->ListIP->addItem(QStringLiteral("198.18.0.1"));
        window->ListMAC->addItem(QStringLiteral("00-1A-2B-3C-4D-5E"));
    }
    // The help button pressed once, with the keyboard and with the mouse, as a user might before moving on.
    Tap(window->Command1, Qt::Key_Return);
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    ASSERT_EQ(HelpPresses(), 2u);

    for (QWidget* w : std::initializer_list<QWidget*>{window->ListIP, window->ListMACH, window->ListMAC,
                                                       window->opc_pc, window->opc_ap})
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(w->objectName().toStdString());
            Tap(w, key);
            EXPECT_EQ(HelpPresses(), 2u);
            EXPECT_EQ(ScanPresses(), 0u);
            EXPECT_TRUE(window->opc_pc->isChecked());  // nor does it choose an option
            EXPECT_TRUE(window->isVisible());
        }
}

TEST_F(Keys, NoButtonIsTheDefaultBeforeOrAfterItHasTheFocus)
{
    for (QPushButton* button : {window->cmdMac, window->cmdCopiar, window->Command1}) {
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    window->ListIP->setFocus();
    for (QPushButton* button : {window->cmdMac, window->cmdCopiar, window->Command1}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->isDefault());
    }
}

TEST_F(Keys, AButtonActsOnSpaceOrEnterWhenItHasTheFocus)
{
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        const std::size_t before = HelpPresses();
        Tap(window->Command1, key);
        EXPECT_EQ(HelpPresses(), before + 1) << key;
    }
    // The key goes to the widget with the focus: with the focus on the scan button, Enter does not press help.
    Tap(window->cmdMac, Qt::Key_Return);
    EXPECT_EQ(HelpPresses(), 3u);
    EXPECT_EQ(ScanPresses(), 1u);
}

// As a Windows button does: Space shows the button down while it is held and presses it when let go; Enter presses
// it at once, when it goes down.
TEST_F(Keys, SpacePressesWhenLetGoAndEnterWhenItGoesDown)
{
    for (QPushButton* button : {window->Command1, window->cmdMac}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const auto presses = [&] { return button == window->cmdMac ? ScanPresses() : HelpPresses(); };
        button->setFocus();
        const std::size_t before = presses();
        Send(button, QEvent::KeyPress, Qt::Key_Space);
        EXPECT_EQ(presses(), before);
        EXPECT_TRUE(button->isDown());
        Send(button, QEvent::KeyRelease, Qt::Key_Space);
        EXPECT_EQ(presses(), before + 1);
        EXPECT_FALSE(button->isDown());

        if (button == window->cmdMac)
            continue;  // the scan it started ran to its end: Enter would be a stop press
        Send(button, QEvent::KeyPress, Qt::Key_Return);
        EXPECT_EQ(presses(), before + 2);
        Send(button, QEvent::KeyRelease, Qt::Key_Return);
        EXPECT_EQ(presses(), before + 2);
    }
}

struct HeldKey {
    const char* Label;
    Qt::Key Key;
};

void PrintTo(const HeldKey& k, std::ostream* out)
{
    *out << k.Label;
}

class HeldKeys : public Keys, public ::testing::WithParamInterface<HeldKey> {};

TEST_P(HeldKeys, RepeatsAloneNeverPressTheScanButton)
{
    window->cmdMac->setFocus();
    for (int i = 0; i < 20; ++i) {
        Send(window->cmdMac, QEvent::KeyPress, GetParam().Key, true);
        Send(window->cmdMac, QEvent::KeyRelease, GetParam().Key, true);
    }
    EXPECT_EQ(ScanPresses(), 0u);
    EXPECT_TRUE(ShowsSearchFace());
}

TEST_P(HeldKeys, AKeyHeldThroughTheScanItStartedIsOnePress)
{
    ChooseSweep();
    Host("192.168.1.20");
    // The repeats keep coming, eight a second, in the pauses of the sweep that the key started.
    for (double ms = 60; ms < 255 * 50; ms += 125)
        os.At(ms, [this] {
            Send(window->cmdMac, QEvent::KeyRelease, GetParam().Key, true);
            Send(window->cmdMac, QEvent::KeyPress, GetParam().Key, true);
        });
    Hold(window->cmdMac, GetParam().Key, 5);
    // Space presses when it is let go, after its repeats; Enter when it goes down, before them.
    Send(window->cmdMac, QEvent::KeyRelease, GetParam().Key);
    os.Advance(255 * 50);

    EXPECT_EQ(Echoes(), Range("192.168.1.", 1, 255));  // one sweep, nothing nested in it
    EXPECT_EQ(Rows(window->ListIP), std::vector<std::string>{"192.168.1.20"});
    EXPECT_FALSE(lnrc::StopRequested);
    EXPECT_TRUE(ShowsStopFace());  // ended naturally: no press since
}

TEST_P(HeldKeys, AFreshPressDuringTheScanIsAStopPress)
{
    ChooseSweep();
    os.At(InSweepPause(10), [this] { Tap(window->cmdMac, GetParam().Key); });
    Tap(window->cmdMac, GetParam().Key);

    EXPECT_EQ(Echoes(), Range("192.168.1.", 1, 10));
    EXPECT_TRUE(lnrc::StopRequested);
    EXPECT_TRUE(ShowsSearchFace());
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeys,
                         ::testing::Values(HeldKey{"Return", Qt::Key_Return}, HeldKey{"KeypadEnter", Qt::Key_Enter},
                                           HeldKey{"Space", Qt::Key_Space}),
                         [](const auto& info) { return std::string(info.param.Label); });

}  // namespace
