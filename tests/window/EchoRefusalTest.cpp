// When no echo can be sent at all, both scans say what to change once a scan, and the cause is logged once a run;
// a refusal an earlier echo met is not told again for a name that gets no echo.
#include "WindowTest.h"

namespace {

class EchoRefusal : public WindowTest {
protected:
    EchoRefusal()
    {
        os.SilentEcho = {0, platform::EchoNoPermission, 0};
        os.ForwardNames["alpha"] = {198, 18, 0, 10};
        os.ForwardNames["beta"] = {198, 18, 0, 20};
        os.Servers = {u"alpha", u"beta"};
    }
};

// The system's own remedy closes the message.
const QString Advice = QStringLiteral("No tengo permiso para enviar ecos ICMP: ningún equipo podrá contestar.\r\n\r\n"
                                      "[consejo 0]");

}  // namespace

TEST_F(EchoRefusal, EachScanSaysOnceWhatToChangeAndTheLogHearsItOnce)
{
    for (bool sweep : {true, false, true}) {
        if (sweep)
            ChooseSweep();
        else
            window->opc_pc->setChecked(true);
        const std::size_t before = os.Messages.size();
        Press();
        Press();  // the natural end left the stop face: this press only puts the search face back
        ASSERT_EQ(os.Messages.size(), before + 1) << (sweep ? "sweep" : "neighbourhood");
        EXPECT_EQ(os.Messages.back().Text, Advice);
        EXPECT_EQ(os.Messages.back().Title, QStringLiteral("   Vindra"));
    }
    EXPECT_EQ(os.CallsStartingWith("echo ").size(), 255u + 2u + 255u);  // every host still probed
    // In the system's own words: each OS names what of it stands in the way.
    EXPECT_EQ(os.Logged, std::vector<std::string>{"[causa 0]"});
}

TEST_F(EchoRefusal, OtherSilencesSayNothing)
{
    for (std::uint32_t status : {platform::EchoTimedOut, platform::EchoHostUnreachable, platform::EchoGeneralFailure}) {
        os.SilentEcho = {0, status, 0};
        ChooseSweep();
        Press();
        Press();
    }
    EXPECT_TRUE(os.Messages.empty());
    EXPECT_TRUE(os.Logged.empty());
}

TEST_F(EchoRefusal, ANameWithoutAnAddressIsNotToldTheLastEchosRefusal)
{
    window->opc_pc->setChecked(true);
    Press();
    Press();
    ASSERT_EQ(os.Messages.size(), 1u);
    ASSERT_EQ(window->EchoReply.Status, platform::EchoNoPermission);  // what the last echo left in the record

    // The user lets the program send echoes (ping_group_range changes at once) and scans again; the first name
    // found no address, so it gets no echo, and the record still holds the refusal when its turn ends.
    os.SilentEcho = {0, platform::EchoTimedOut, 0};
    os.Echoes["198.18.0.10"] = {};
    os.Echoes["198.18.0.10"].CostMs = 0;
    os.Servers = {u"ghost", u"alpha"};
    Press();

    EXPECT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(Echoes(), (std::vector<std::string>{"198.18.0.10", "198.18.0.20", "198.18.0.10"}));
    EXPECT_EQ(Rows(window->ListMACH), std::vector<std::string>{"alpha"});
}
