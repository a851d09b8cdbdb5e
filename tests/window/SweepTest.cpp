// The subnet sweep: which addresses it probes, which hosts it lists and how, and how presses stop or nest it.
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "WindowTest.h"
#include "platform/net/InetAddr.h"

namespace {

using platform::NameSource;

const std::string Net = "192.168.1.";
const std::string MacA = "00-1A-2B-3C-4D-5E";

class Sweep : public WindowTest {
protected:
    Sweep() { ChooseSweep(); }
};

TEST_F(Sweep, ListsAnsweringHostsWithMacAddressesAddingTheNameRowLast)
{
    Host(Net + "1");                                               // no reverse name
    Host(Net + "7", {0xAA, 0xBB, 0xCC, 0x00, 0x01, 0x02}, "scanner.lan");  // the scanner itself
    EchoOnly(Net + "20");                                          // answers, but no MAC address
    Host(Net + "30", {});                                          // the lookup succeeds with no bytes
    Host(Net + "255", {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, "edge");

    Press();

    EXPECT_EQ(Echoes(), Range(Net, 1, 255));  // never .0; the own address and .255 included
    EXPECT_EQ(Rows(window->ListIP), (std::vector<std::string>{Net + "1", Net + "7", Net + "255"}));
    EXPECT_EQ(Rows(window->ListMAC), (std::vector<std::string>{MacA, "AA-BB-CC-00-01-02", "01-02-03-04-05-06"}));
    EXPECT_EQ(Rows(window->ListMACH), (std::vector<std::string>{"Router/AP", "scanner.lan", "edge"}));
    EXPECT_EQ(writes, (std::vector<std::string>{
                          "IP " + Net + "1", "MAC " + MacA, "MACH Router/AP",
                          "IP " + Net + "7", "MAC AA-BB-CC-00-01-02", "MACH scanner.lan",
                          "IP " + Net + "255", "MAC 01-02-03-04-05-06", "MACH edge"}));
    // A host's three rows come with no event handling between them.
    ASSERT_EQ(writeWaits.size(), 9u);
    for (std::size_t host = 0; host < 3; ++host) {
        EXPECT_EQ(writeWaits[3 * host], writeWaits[3 * host + 1]);
        EXPECT_EQ(writeWaits[3 * host], writeWaits[3 * host + 2]);
    }
    // Only listed hosts are looked up by name.
    EXPECT_EQ(os.CallsStartingWith("reverse "),
              (std::vector<std::string>{"reverse " + Net + "1", "reverse " + Net + "7", "reverse " + Net + "255"}));

    // The natural end.
    EXPECT_EQ(lnrc::ScanEnded, os.Now());
    EXPECT_TRUE(window->lblIP->isHidden());
    EXPECT_TRUE(window->TimerShow->Enabled());
    EXPECT_TRUE(ShowsStopFace());
    EXPECT_FALSE(lnrc::StopRequested);
    EXPECT_FALSE(window->cmdCopiar->isEnabled());
    EXPECT_TRUE(window->ListPC->count() == 0);
}

// What names a swept host: the reverse chain (hosts file and DNS, mDNS, NetBIOS) first, then the neighbourhood
// browse that runs beside the sweep's first addresses, by what the host announced itself; "Router/AP" only for a
// host nothing names. The row's hover tells the service, as a neighbourhood row's does.
TEST_F(Sweep, NamesHostsByTheReverseChainThenByTheBrowseThenAsRouterAp)
{
    struct Named {
        int Octet;
        std::string Reverse;  // the reverse chain's name, from ReverseSource
        NameSource ReverseSource;
        std::u16string Browsed;  // the browse's name for the host, announced from Announcer
        int Announcer;
        NameSource BrowseSource;
        std::string Listed;
        const char16_t* Origin;
    };
    const std::vector<Named> hosts = {
        {1, "", NameSource::None, u"", 0, NameSource::None, "Router/AP", u"ninguno: ningún servicio dio su nombre"},
        {5, "pc5.lan", NameSource::HostsOrDns, u"PC5", 5, NameSource::WsDiscovery, "pc5.lan", u"archivo hosts o DNS"},
        {6, "NAS6", NameSource::Netbios, u"nas6", 6, NameSource::DnsSdBrowse, "NAS6", u"NetBIOS"},
        {20, "", NameSource::None, u"PC-CONTABILIDAD", 20, NameSource::WsDiscovery, "PC-CONTABILIDAD",
         u"WS-Discovery"},
        {21, "", NameSource::None, u"impresora-sala", 21, NameSource::DnsSdBrowse, "impresora-sala",
         u"exploración DNS-SD"},
        // Another sender's name for the host's address.
        {22, "", NameSource::None, u"falso", 66, NameSource::DnsSdBrowse, "Router/AP",
         u"ninguno: ningún servicio dio su nombre"},
    };
    std::vector<std::string> expectedWrites;
    for (const Named& host : hosts) {
        const std::string address = Net + std::to_string(host.Octet);
        Host(address, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, static_cast<std::uint8_t>(host.Octet)}, host.Reverse,
             host.ReverseSource);
        if (!host.Browsed.empty()) {
            platform::net::BrowsedName browsed;
            browsed.Name = host.Browsed;
            browsed.Source = host.BrowseSource;
            browsed.Responder = platform::net::InetAddr(Net + std::to_string(host.Announcer));
            browsed.Address = platform::net::InetAddr(address);
            browsed.Confirmed = browsed.Own = true;
            os.Browsed.push_back(browsed);
        }
        const QString mac = QStringLiteral("00-1A-2B-3C-4D-%1").arg(host.Octet, 2, 16, QChar(u'0')).toUpper();
        expectedWrites.insert(expectedWrites.end(),
                              {"IP " + address, "MAC " + mac.toStdString(), "MACH " + host.Listed});
    }
    // The browse's names come in after the sixth address: the hosts found before then wait for them.
    os.BrowseMs = 300;

    Press();

    EXPECT_EQ(os.CallsStartingWith("browse"), std::vector<std::string>{"browse"});
    // Rows in the sweep's order, each host's three together, the sweep no longer than before.
    EXPECT_EQ(writes, expectedWrites);
    ASSERT_EQ(writeWaits.size(), expectedWrites.size());
    for (std::size_t row = 0; row < writeWaits.size(); row += 3) {
        EXPECT_EQ(writeWaits[row], writeWaits[row + 1]);
        EXPECT_EQ(writeWaits[row], writeWaits[row + 2]);
    }
    EXPECT_EQ(os.NowMs, 50 + 255 * 50);
    for (std::size_t row = 0; row < hosts.size(); ++row) {
        SCOPED_TRACE(hosts[row].Octet);
        EXPECT_TRUE(window->RowDetailsOf(static_cast<int>(row))
                        .endsWith(QStringLiteral("\nOrigen del nombre: ") + QString::fromUtf16(hosts[row].Origin)));
    }
}

TEST_F(Sweep, ShowsEachAddressWhileItIsProbed)
{
    std::vector<std::string> shown;
    for (int host : {1, 2, 255})
        os.At(InSweepPause(host), [&] {
            shown.push_back(window->lblIP->text().toStdString() + (window->lblIP->isHidden() ? " hidden" : ""));
        });
    Press();
    EXPECT_EQ(shown, (std::vector<std::string>{Net + "1", Net + "2", Net + "255"}));
    // Twelve and three quarter seconds of pauses, on the fake clock.
    EXPECT_EQ(os.NowMs, 50 + 255 * 50);
}

struct PrefixCase {
    std::vector<std::uint8_t> local;
    std::string prefix;
};

void PrintTo(const PrefixCase& c, std::ostream* os)
{
    *os << c.prefix;
}

class SweepPrefix : public Sweep, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(SweepPrefix, CoversTheLastOctetOfTheLocalAddress)
{
    os.ForwardNames["scanner"] = GetParam().local;
    Press();
    EXPECT_EQ(Echoes(), Range(GetParam().prefix, 1, 255));
}

INSTANTIATE_TEST_SUITE_P(Addresses, SweepPrefix,
                         ::testing::Values(PrefixCase{{192, 168, 1, 7}, "192.168.1."},
                                           PrefixCase{{10, 0, 0, 5}, "10.0.0."},
                                           PrefixCase{{198, 18, 0, 255}, "198.18.0."}));

TEST(SweepPrefixText, IsEverythingUpToTheLastDot)
{
    EXPECT_EQ(principal::SweepPrefix("192.168.1.7"), "192.168.1.");
    EXPECT_EQ(principal::SweepPrefix("10.0.0.5"), "10.0.0.");
    // Without a dot the addresses are the bare numbers "1" to "255".
    EXPECT_EQ(principal::SweepPrefix("scanner"), "");
    EXPECT_EQ(principal::SweepPrefix(""), "");
}

TEST_F(Sweep, ALocalAddressWithoutADotGivesTheBareNumbers)
{
    os.ForwardNames["scanner"] = {7};  // a one-byte answer reads as the text "7"
    std::vector<std::string> shown;
    for (int host : {1, 2, 255})
        os.At(InSweepPause(host), [&] { shown.push_back(window->lblIP->text().toStdString()); });
    Press();
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "255"}));
    // A bare number is read as an address the classic way: "1" is 0.0.0.1.
    EXPECT_EQ(Echoes(), Range("0.0.0.", 1, 255));
}

TEST_F(Sweep, SendsNothingWhenTheLocalAddressCannotBeResolved)
{
    os.ForwardNames.clear();
    Host("0.0.0.1");  // what the bare text "1" would reach
    Press();
    EXPECT_TRUE(Echoes().empty());
    EXPECT_EQ(window->ListIP->count(), 0);
    EXPECT_EQ(lnrc::ScanEnded, os.Now());
    EXPECT_TRUE(window->lblIP->isHidden());
    EXPECT_TRUE(window->TimerShow->Enabled());
    EXPECT_TRUE(ShowsStopFace());
}

TEST_F(Sweep, ResolvesTheComputerNameFromTheEnvironment)
{
    os.Env["COMPUTERNAME"] = "desk-7";
    os.ForwardNames = {{"desk-7", {10, 1, 2, 3}}};
    Press();
    EXPECT_EQ(os.CallsStartingWith("resolve "), std::vector<std::string>{"resolve desk-7"});
    EXPECT_EQ(Echoes().front(), "10.1.2.1");
}

struct StopCase {
    const char* what;
    bool hostAnswers;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.what;
}

class SweepStop : public Sweep, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SweepStop, PressInThePauseBeforeAHostStillProbesItThenStops)
{
    Host(Net + "2");
    if (GetParam().hostAnswers)
        Host(Net + "40");
    PressAt(InSweepPause(40));  // two seconds after the start press

    Press();

    EXPECT_EQ(Echoes(), Range(Net, 1, 40));
    const std::vector<std::string> expected = GetParam().hostAnswers ? std::vector<std::string>{Net + "2", Net + "40"}
                                                                     : std::vector<std::string>{Net + "2"};
    EXPECT_EQ(Rows(window->ListIP), expected);
    EXPECT_TRUE(window->lblIP->isHidden());
    EXPECT_TRUE(lnrc::StopRequested);
    EXPECT_TRUE(ShowsSearchFace());
    EXPECT_TRUE(window->cmdCopiar->isEnabled());
    EXPECT_TRUE(window->TimerShow->Enabled());
    EXPECT_EQ(lnrc::ScanEnded, os.Now());
    // The stop press restamped the start, so the duration runs from the stop press.
    EXPECT_EQ(lnrc::ScanStarted, os.Epoch.addSecs(2));
}

INSTANTIATE_TEST_SUITE_P(Host, SweepStop,
                         ::testing::Values(StopCase{"answers", true}, StopCase{"silent", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Sweep, StopWithNoRowsLeavesTheReportButtonDisabled)
{
    PressAt(InSweepPause(3));
    Press();
    EXPECT_EQ(Echoes(), Range(Net, 1, 3));
    EXPECT_EQ(window->ListIP->count(), 0);
    EXPECT_FALSE(window->cmdCopiar->isEnabled());
    EXPECT_TRUE(ShowsSearchFace());
}

TEST_F(Sweep, SecondPressInTheSamePauseNestsAScanAndTheSuspendedOneCarriesOnAfterItsRows)
{
    Host(Net + "2");
    Host(Net + "200");
    const double nestedStart = InSweepPause(5) + 1;
    PressAt(InSweepPause(5));  // stop
    PressAt(nestedStart);       // the face is the search face again: a new scan

    Press();

    // The suspended sweep finishes host 5, finds the flag false as the nested sweep left it, and goes on.
    EXPECT_EQ(Echoes(), Join({Range(Net, 1, 4), Range(Net, 1, 255), Range(Net, 5, 255)}));
    EXPECT_EQ(Rows(window->ListIP), (std::vector<std::string>{Net + "2", Net + "200", Net + "200"}));
    EXPECT_EQ(Rows(window->ListMACH).size(), 3u);
    EXPECT_EQ(Rows(window->ListMAC).size(), 3u);
    EXPECT_FALSE(lnrc::StopRequested);
    EXPECT_TRUE(ShowsStopFace());
    EXPECT_TRUE(window->lblIP->isHidden());
    EXPECT_TRUE(window->TimerShow->Enabled());
    EXPECT_EQ(lnrc::ScanEnded, os.Now());
}

TEST_F(Sweep, SecondPressInTheSamePauseNestsAScanWhoseStopAlsoStopsTheSuspendedOne)
{
    Host(Net + "2");
    Host(Net + "5");
    const double nestedStart = InSweepPause(5) + 1;
    PressAt(InSweepPause(5));               // stop
    PressAt(nestedStart);                   // nested scan
    PressAt(InSweepPause(3, nestedStart));  // stops the nested scan before its host 3

    Press();

    EXPECT_EQ(Echoes(), Join({Range(Net, 1, 4), Range(Net, 1, 3), {Net + "5"}}));
    // The nested scan cleared the lists; the suspended one still lists its current host, then stops.
    EXPECT_EQ(Rows(window->ListIP), (std::vector<std::string>{Net + "2", Net + "5"}));
    EXPECT_TRUE(lnrc::StopRequested);
    EXPECT_TRUE(ShowsSearchFace());
    EXPECT_TRUE(window->cmdCopiar->isEnabled());
    EXPECT_TRUE(window->lblIP->isHidden());
}

TEST_F(Sweep, MouseClicksOnTheButtonWhoseClickIsStillRunningStopAndNest)
{
    // The scan runs inside the first click's release; the later clicks arrive on the same button meanwhile.
    window->show();
    const auto click = [this] { QTest::mouseClick(window->cmdMac, Qt::LeftButton); };
    os.At(InSweepPause(5), click);
    os.At(InSweepPause(5) + 1, click);
    os.At(InSweepPause(2, InSweepPause(5) + 1), click);

    click();

    EXPECT_EQ(Echoes(), Join({Range(Net, 1, 4), Range(Net, 1, 2), {Net + "5"}}));
    EXPECT_TRUE(lnrc::StopRequested);
    EXPECT_TRUE(ShowsSearchFace());
    EXPECT_FALSE(window->cmdMac->isDown());
}

TEST_F(Sweep, PressAfterANaturalEndIsAStopPressAndAfterAStopAStartPress)
{
    Host(Net + "9");
    Press();
    ASSERT_TRUE(ShowsStopFace());
    const QDateTime ended = lnrc::ScanEnded;
    const auto echoes = Echoes().size();

    os.Advance(1000);
    Press();  // the display would still be running: the stop face makes this a stop press
    EXPECT_EQ(Echoes().size(), echoes);
    EXPECT_EQ(Rows(window->ListIP), std::vector<std::string>{Net + "9"});
    EXPECT_FALSE(window->cmdCopiar->isEnabled());
    EXPECT_TRUE(lnrc::StopRequested);
    EXPECT_TRUE(ShowsSearchFace());
    EXPECT_GE(lnrc::ScanStarted, ended);

    Press();  // now a start press
    EXPECT_EQ(Echoes().size(), echoes + 255);
    EXPECT_FALSE(lnrc::StopRequested);
}

TEST_F(Sweep, EveryPressClearsAllFourListsAndDisablesTheReportButton)
{
    for (QListWidget* list : {window->ListPC, window->ListMACH, window->ListIP, window->ListMAC})
        list->addItem("old");
    window->cmdCopiar->setEnabled(true);
    bool checked = false;
    os.At(1, [&] {
        checked = true;
        EXPECT_EQ(window->ListPC->count() + window->ListMACH->count() + window->ListIP->count() +
                      window->ListMAC->count(),
                  0);
        EXPECT_FALSE(window->cmdCopiar->isEnabled());
        EXPECT_TRUE(ShowsStopFace());
        EXPECT_FALSE(lnrc::StopRequested);
    });
    Press();
    EXPECT_TRUE(checked);
}

TEST_F(WindowTest, WithNeitherOptionAPressClearsTheListsShowsTheStopFaceAndNothingElse)
{
    window->opc_pc->setAutoExclusive(false);
    window->opc_pc->setChecked(false);
    ASSERT_FALSE(window->opc_ap->isChecked());
    window->ListIP->addItem("old");

    Press();
    EXPECT_EQ(window->ListIP->count(), 0);
    EXPECT_TRUE(ShowsStopFace());
    EXPECT_FALSE(lnrc::StopRequested);
    EXPECT_TRUE(lnrc::ScanEnded.isNull());
    EXPECT_FALSE(window->TimerShow->Enabled());
    EXPECT_TRUE(os.CallsStartingWith("echo").empty());
    EXPECT_TRUE(os.CallsStartingWith("enumerate").empty());
    EXPECT_TRUE(os.CallsStartingWith("resolve").empty());

    Press();  // a stop press
    EXPECT_TRUE(lnrc::StopRequested);
    EXPECT_TRUE(ShowsSearchFace());
}

}  // namespace

// The scan button's hover tells, before the minute-long sweep, which range and adapter a press would walk.
class SweepTip : public Sweep {
protected:
    // The hover as the toolkit sends it to the button; the shown tip's text, or empty.
    QString Hover()
    {
        const QPoint at = window->cmdMac->rect().center();
        QHelpEvent event(QEvent::ToolTip, at, window->cmdMac->mapToGlobal(at));
        QApplication::sendEvent(window->cmdMac, &event);
        return event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(SweepTip, NamesTheRangeAndTheAdapterOfTheAddressTheSweepStartsFrom)
{
    os.AdapterLabels["192.168.1.7"] = "Ethernet";
    EXPECT_EQ(window->SweepTip(), QStringLiteral("Recorre 192.168.1.1 \u2013 192.168.1.255 (Ethernet)"));
    // The same lookup the sweep makes, and the adapter of its answer, asked anew at each hover.
    EXPECT_EQ(os.CallsStartingWith("resolve "), std::vector<std::string>{"resolve scanner"});
    EXPECT_EQ(os.CallsStartingWith("adapter "), std::vector<std::string>{"adapter 192.168.1.7"});
    EXPECT_EQ(Hover(), QStringLiteral("Recorre 192.168.1.1 \u2013 192.168.1.255 (Ethernet)"));
    EXPECT_EQ(os.CallsStartingWith("resolve ").size(), 2u);

    os.Env["COMPUTERNAME"] = "desk-7";
    os.ForwardNames = {{"desk-7", {10, 1, 2, 3}}};
    EXPECT_EQ(window->SweepTip(), QStringLiteral("Recorre 10.1.2.1 \u2013 10.1.2.255"));  // no adapter holds it
    os.AdapterLabels["10.1.2.3"] = "Wi-Fi \u00adoculto";  // an adapter's own name is shown as names are
    EXPECT_EQ(window->SweepTip(), QStringLiteral("Recorre 10.1.2.1 \u2013 10.1.2.255 (Wi-Fi \ufffdoculto)"));
    EXPECT_TRUE(Echoes().empty());  // the hover sends nothing
}

TEST_F(SweepTip, SaysSoWhenThereIsNoNetworkToWalk)
{
    os.ForwardNames.clear();
    EXPECT_EQ(window->SweepTip(),
              QStringLiteral("No hay ninguna red que recorrer: este equipo no tiene dirección IPv4 en una red."));
}

TEST_F(SweepTip, NoTipDuringAScanOrForTheNeighbourhood)
{
    QString during = QStringLiteral("unset");
    os.At(InSweepPause(3), [&] { during = window->SweepTip() + Hover(); });
    Press();
    EXPECT_EQ(during, QString());
    window->opc_pc->setChecked(true);
    EXPECT_EQ(window->SweepTip(), QString());
    EXPECT_EQ(Hover(), QString());
}
