// The neighbourhood scan: the enumerated names one by one, resolved, paused over, probed and listed name first.
#include "WindowTest.h"

namespace {

const std::string MacA = "00-1A-2B-3C-4D-5E";

class Neighbourhood : public WindowTest {
protected:
    Neighbourhood()
    {
        os.ForwardNames["alpha"] = {198, 18, 0, 10};
        os.ForwardNames["gamma"] = {198, 18, 0, 30};
        os.ForwardNames["delta"] = {198, 18, 0, 40};
        Host("198.18.0.10");
        EchoOnly("198.18.0.30");
        Host("198.18.0.40");
    }

    void Names(std::initializer_list<std::u16string> names)
    {
        os.Servers.assign(names.begin(), names.end());
    }
};

TEST_F(Neighbourhood, IsTheModeOfAFirstPressAndListsAnsweringHostsNameFirst)
{
    ASSERT_TRUE(window->opc_pc->isChecked());
    Names({u"alpha", u"beta", u"gamma"});  // beta does not resolve; gamma answers without a MAC address

    Press();

    EXPECT_EQ(Rows(window->ListPC), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(os.CallsStartingWith("resolve "),
              (std::vector<std::string>{"resolve alpha", "resolve beta", "resolve gamma"}));
    EXPECT_EQ(Echoes(), (std::vector<std::string>{"198.18.0.10", "198.18.0.30"}));  // no echo for beta
    EXPECT_EQ(writes, (std::vector<std::string>{"PC alpha", "PC beta", "PC gamma",
                                                "MACH alpha", "IP 198.18.0.10", "MAC " + MacA,
                                                "MACH gamma", "IP 198.18.0.30", "MAC "}));
    // Three names, each followed by its 200 ms pause, after the 50 ms of the common start.
    EXPECT_EQ(os.NowMs, 50 + 3 * 200);

    EXPECT_EQ(lnrc::ScanEnded, os.Now());
    EXPECT_TRUE(window->TimerShow->Enabled());
    EXPECT_TRUE(ShowsStopFace());
    EXPECT_FALSE(lnrc::StopRequested);
    EXPECT_FALSE(window->cmdCopiar->isEnabled());
    EXPECT_TRUE(window->lblIP->isHidden());
    EXPECT_TRUE(os.CallsStartingWith("reverse").empty());
}

TEST_F(Neighbourhood, PausesBetweenTheResolutionAndTheEcho)
{
    Names({u"alpha"});
    std::vector<std::string> seenInPause;
    os.At(InNamePause(0), [&] { seenInPause = os.Calls; });
    Press();
    ASSERT_FALSE(seenInPause.empty());
    EXPECT_EQ(std::count(seenInPause.begin(), seenInPause.end(), "resolve alpha"), 1);
    EXPECT_EQ(std::count(seenInPause.begin(), seenInPause.end(), "echo 198.18.0.10"), 0);
    EXPECT_EQ(Echoes(), std::vector<std::string>{"198.18.0.10"});
}

TEST_F(Neighbourhood, ListsANameAsOftenAsItIsEnumeratedAndKeepsItsBlanks)
{
    Names({u"alpha", u"  gamma ", u"alpha"});
    Press();
    // The resolution works on the trimmed name; the row keeps what the enumeration gave.
    EXPECT_EQ(os.CallsStartingWith("resolve "),
              (std::vector<std::string>{"resolve alpha", "resolve gamma", "resolve alpha"}));
    EXPECT_EQ(Rows(window->ListMACH), (std::vector<std::string>{"alpha", "  gamma ", "alpha"}));
    EXPECT_EQ(Rows(window->ListIP), (std::vector<std::string>{"198.18.0.10", "198.18.0.30", "198.18.0.10"}));
    EXPECT_EQ(Rows(window->ListMAC), (std::vector<std::string>{MacA, "", MacA}));
}

TEST_F(Neighbourhood, EachBrowsedNameIsReachedThroughTheEntryItCameFrom)
{
    // A hostile host claims the real host's name, in other case and with a leading blank; the resolver would
    // answer every one of them with the real host's address.
    Host("198.18.0.66");
    os.ForwardNames["alpha"] = {198, 18, 0, 10};
    os.ForwardNames["ALPHA"] = {198, 18, 0, 10};
    Names({u"alpha", u"ALPHA", u" alpha", u"alpha", u"gamma"});
    os.BrowsedEntries = {{0, std::vector<std::uint8_t>{198, 18, 0, 10}},
                         {1, std::vector<std::uint8_t>{198, 18, 0, 66}},
                         {2, std::vector<std::uint8_t>{198, 18, 0, 66}},
                         {3, std::nullopt}};  // announced, but its host gave no address
    Press();
    // gamma came from a service that gives no entry (the system's own browse list): the resolver answers it.
    EXPECT_EQ(os.CallsStartingWith("resolve "),
              (std::vector<std::string>{"resolve entry 0", "resolve entry 1", "resolve entry 2", "resolve entry 3",
                                        "resolve gamma"}));
    EXPECT_EQ(Rows(window->ListMACH), (std::vector<std::string>{"alpha", "ALPHA", " alpha", "gamma"}));
    EXPECT_EQ(Rows(window->ListIP),
              (std::vector<std::string>{"198.18.0.10", "198.18.0.66", "198.18.0.66", "198.18.0.30"}));
}

TEST_F(Neighbourhood, AnEmptyNameIsTheLocalHostListedWithoutAName)
{
    Host("192.168.1.7");
    Names({u""});
    Press();
    EXPECT_EQ(os.CallsStartingWith("resolve "), std::vector<std::string>{"resolve scanner"});
    EXPECT_EQ(Rows(window->ListMACH), std::vector<std::string>{""});
    EXPECT_EQ(Rows(window->ListIP), std::vector<std::string>{"192.168.1.7"});
}

TEST_F(Neighbourhood, AnEmptyOrFailedEnumerationEndsAtOnce)
{
    for (std::uint32_t result : {platform::EnumSuccess, platform::EnumNoNetwork}) {
        os.Calls.clear();
        os.EnumResult = result;
        Names({});
        lnrc::ScanEnded = {};
        window->TimerShow->SetEnabled(false);
        window->cmdMac->setIcon(window->bbuscaPicture);

        Press();

        EXPECT_EQ(os.CallsStartingWith("enumerate").size(), 1u);
        EXPECT_TRUE(os.CallsStartingWith("resolve").empty());
        EXPECT_EQ(window->ListMACH->count() + window->ListIP->count() + window->ListMAC->count(), 0);
        EXPECT_EQ(lnrc::ScanEnded, os.Now());
        EXPECT_TRUE(window->TimerShow->Enabled());
        EXPECT_TRUE(ShowsStopFace());
    }
}

TEST_F(Neighbourhood, StopInThePauseAfterANameStillProbesThatNameAndResolvesNoOther)
{
    Names({u"alpha", u"gamma", u"delta"});
    PressAt(InNamePause(1));
    Press();
    EXPECT_EQ(os.CallsStartingWith("resolve "), (std::vector<std::string>{"resolve alpha", "resolve gamma"}));
    EXPECT_EQ(Rows(window->ListMACH), (std::vector<std::string>{"alpha", "gamma"}));
    EXPECT_TRUE(lnrc::StopRequested);
    EXPECT_TRUE(ShowsSearchFace());
    EXPECT_TRUE(window->cmdCopiar->isEnabled());
    EXPECT_TRUE(window->TimerShow->Enabled());
    EXPECT_EQ(lnrc::ScanEnded, os.Now());
}

TEST_F(Neighbourhood, ASuspendedRunEndsWhereTheNamesOfANestedScanEnd)
{
    Names({u"alpha", u"gamma", u"delta"});
    os.At(InNamePause(0), [&] {
        Press();             // stop
        Names({u"delta"});   // the nested scan's enumeration finds fewer names
        Press();             // nested scan, ends naturally
    });

    Press();

    // The suspended run finishes alpha, then finds no row 1 to read and ends as after its last name.
    EXPECT_EQ(os.CallsStartingWith("resolve "), (std::vector<std::string>{"resolve alpha", "resolve delta"}));
    EXPECT_EQ(Rows(window->ListPC), std::vector<std::string>{"delta"});
    EXPECT_EQ(Rows(window->ListMACH), (std::vector<std::string>{"delta", "alpha"}));
    EXPECT_EQ(Rows(window->ListIP), (std::vector<std::string>{"198.18.0.40", "198.18.0.10"}));
    EXPECT_FALSE(lnrc::StopRequested);
    EXPECT_TRUE(ShowsStopFace());
    EXPECT_EQ(lnrc::ScanEnded, os.Now());
}

TEST_F(Neighbourhood, ASuspendedRunGoesThroughTheNamesANestedScanLeft)
{
    Names({u"alpha", u"gamma"});
    os.At(InNamePause(0), [&] {
        Press();
        Names({u"delta", u"alpha", u"gamma"});
        Press();
    });

    Press();

    // Its own end (row 1) and its own index, over the rows the nested scan left: row 1 is now alpha.
    EXPECT_EQ(os.CallsStartingWith("resolve "),
              (std::vector<std::string>{"resolve alpha", "resolve delta", "resolve alpha", "resolve gamma",
                                        "resolve alpha"}));
    EXPECT_EQ(Rows(window->ListMACH), (std::vector<std::string>{"delta", "alpha", "gamma", "alpha", "alpha"}));
}

}  // namespace
