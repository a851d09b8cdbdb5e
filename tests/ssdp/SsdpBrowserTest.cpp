// The browse's decisions on what the LAN sends: which answers cost a fetch (of what, from whom), and which
// descriptions leave a name.
#include <gtest/gtest.h>

#include "platform/net/InetAddr.h"
#include "platform/net/SsdpBrowser.h"
#include "platform/net/UpnpDescription.h"

using namespace platform::net;

namespace {

constexpr unsigned Lan = 2;
const std::uint32_t Tv = InetAddr("198.18.47.20");
const std::uint32_t Router = InetAddr("198.18.47.1");

std::vector<MdnsLink> LanLinks()
{
    InterfaceInfo info;
    info.Name = "eth0";
    info.Index = Lan;
    info.Address = InetAddr("198.18.47.7");
    info.Netmask = InetAddr("255.255.255.0");
    info.Up = true;
    info.Multicast = true;
    return {MdnsLink{Lan, {info}}};
}

std::string Answer(const std::string& location)
{
    return "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nLOCATION: " + location +
           "\r\nST: upnp:rootdevice\r\nUSN: uuid:1234::upnp:rootdevice\r\n\r\n";
}

std::string Description(const std::string& device, const std::string& prolog = "")
{
    return "<?xml version=\"1.0\"?>\n" + prolog +
           "<root xmlns=\"urn:schemas-upnp-org:device-1-0\"><specVersion><major>1</major><minor>0</minor>"
           "</specVersion><device>" + device + "</device></root>";
}

const std::string TvDevice = "<deviceType>urn:schemas-upnp-org:device:MediaRenderer:1</deviceType>"
                             "<friendlyName>[TV] Sal\xc3\xb3n</friendlyName><manufacturer>Samsung Electronics"
                             "</manufacturer><modelName>UE55TU7105</modelName>";

// About size bytes of service entries, in many small elements as a device with many services writes them.
std::string Padding(std::size_t size)
{
    std::string padding;
    while (padding.size() < size)
        padding += "<serviceList><service><serviceType>urn:x</serviceType></service></serviceList>";
    return padding;
}

struct Case {
    const char* Label;
    std::string Datagram;
    std::uint32_t Source;
    unsigned Arrival;
    std::optional<std::string> Body;  // what the fetch got, if there is one
    int Port;                         // the fetch's port; 0: no fetch
    std::u16string Kept;              // the name kept; empty: none
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.Label;
}

class Answers : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(Answers, FetchOnlyFromTheAnswererAndKeepOnlyAReadableDescription)
{
    const Case& c = GetParam();
    SsdpBrowser browser(LanLinks());
    const auto fetch = browser.Take(c.Datagram, c.Source, c.Arrival);
    if (c.Port == 0) {
        EXPECT_FALSE(fetch);
        EXPECT_TRUE(browser.Names().empty());
        return;
    }
    ASSERT_TRUE(fetch);
    EXPECT_EQ(fetch->Responder, c.Source);
    EXPECT_EQ(fetch->Target.Port, c.Port);
    browser.Described(*fetch, c.Body);
    const auto names = browser.Names();
    if (c.Kept.empty()) {
        EXPECT_TRUE(names.empty());
        return;
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].Name, c.Kept);
    EXPECT_EQ(names[0].Source, platform::NameSource::Ssdp);
    EXPECT_EQ(names[0].Responder, c.Source);
    EXPECT_EQ(names[0].Address, c.Source);
    EXPECT_EQ(names[0].Interface, Lan);
    EXPECT_FALSE(names[0].Confirmed);
    EXPECT_FALSE(names[0].Own);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Answers,
    ::testing::Values(
        Case{"FriendlyName", Answer("http://198.18.47.20:49152/desc.xml"), Tv, Lan, Description(TvDevice), 49152,
             u"[TV] Salón"},
        Case{"MakerAndModelWithoutFriendlyName", Answer("http://198.18.47.1:5000/rootDesc.xml"), Router, Lan,
             Description("<manufacturer>  MikroTik </manufacturer><modelName>hAP ac2</modelName>"), 5000,
             u"MikroTik hAP ac2"},
        Case{"FriendlyNameOfBlanks", Answer("http://198.18.47.1:5000/rootDesc.xml"), Router, Lan,
             Description("<friendlyName>\xc2\xa0 \xe3\x80\x80</friendlyName><modelName>hAP</modelName>"), 5000,
             u"hAP"},
        Case{"LongFriendlyNameCut", Answer("http://198.18.47.20/d.xml"), Tv, Lan,
             Description("<friendlyName>" + std::string(100, 'n') + "</friendlyName>"), 80,
             std::u16string(MaxDescriptionField, u'n')},
        // What is never fetched: another address, a name, off the LAN, another scheme, a forged source elsewhere.
        Case{"LocationWithAnotherAddress", Answer("http://198.18.47.21:49152/desc.xml"), Tv, Lan, {}, 0, u""},
        Case{"LocationWithADnsName", Answer("http://tv.lan:49152/desc.xml"), Tv, Lan, {}, 0, u""},
        Case{"LocationOffTheLan", Answer("http://203.0.113.5:49152/desc.xml"), InetAddr("203.0.113.5"), Lan, {}, 0,
             u""},
        Case{"ArrivedOnAnotherLink", Answer("http://198.18.47.20:49152/desc.xml"), Tv, 7, {}, 0, u""},
        Case{"TheSubnetsBroadcast", Answer("http://198.18.47.255/desc.xml"), InetAddr("198.18.47.255"), Lan, {}, 0,
             u""},
        Case{"Https", Answer("https://198.18.47.20:443/desc.xml"), Tv, Lan, {}, 0, u""},
        Case{"ForgedSourceNamingAnother", Answer("http://198.18.47.20:49152/desc.xml"), InetAddr("198.18.47.66"),
             Lan, {}, 0, u""},
        Case{"NotAnAnswer", "NOTIFY * HTTP/1.1\r\nLOCATION: http://198.18.47.20/d.xml\r\nNTS: ssdp:alive\r\n\r\n", Tv,
             Lan, {}, 0, u""},
        // What is fetched and leaves nothing: a redirect or a failed fetch, an oversized description, a DTD with
        // entities, something else than a device description.
        Case{"RedirectOrFailure", Answer("http://198.18.47.20/d.xml"), Tv, Lan, std::nullopt, 80, u""},
        Case{"Oversized", Answer("http://198.18.47.20/d.xml"), Tv, Lan,
             Description(TvDevice + Padding(MaxDescriptionBytes)), 80, u""},
        Case{"LongButUnderTheCap", Answer("http://198.18.47.20/d.xml"), Tv, Lan,
             Description(TvDevice + Padding(MaxDescriptionBytes - 1024)), 80, u"[TV] Salón"},
        Case{"EntityLaden", Answer("http://198.18.47.20/d.xml"), Tv, Lan,
             Description("<friendlyName>&a;&a;&a;</friendlyName>",
                         "<!DOCTYPE root [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaa\">]>\n"),
             80, u""},
        Case{"ExternalEntity", Answer("http://198.18.47.20/d.xml"), Tv, Lan,
             Description("<friendlyName>&x;</friendlyName>", "<!DOCTYPE root [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"),
             80, u""},
        Case{"OtherNamespace", Answer("http://198.18.47.20/d.xml"), Tv, Lan,
             "<root xmlns=\"urn:example\"><device><friendlyName>x</friendlyName></device></root>", 80, u""},
        Case{"MalformedXml", Answer("http://198.18.47.20/d.xml"), Tv, Lan, Description("<friendlyName>x"), 80, u""},
        Case{"NoNameAtAll", Answer("http://198.18.47.20/d.xml"), Tv, Lan,
             Description("<deviceType>urn:schemas-upnp-org:device:Basic:1</deviceType>"), 80, u""}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(SsdpBrowser, OneFetchPerHostAndABoundedNumberOfHosts)
{
    SsdpBrowser browser(LanLinks());
    // A device answers ssdp:all once per device and service; a forger with its source may come first. Either way
    // the host is asked once, and only the host itself.
    const auto first = browser.Take(Answer("http://198.18.47.20:9999/evil"), Tv, Lan);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Target.Path, "/evil");
    EXPECT_FALSE(browser.Take(Answer("http://198.18.47.20:49152/desc.xml"), Tv, Lan));
    // An unusable answer takes no place: the host's next answer is fetched.
    EXPECT_FALSE(browser.Take(Answer("http://198.18.47.66/d.xml"), Router, Lan));
    EXPECT_TRUE(browser.Take(Answer("http://198.18.47.1/d.xml"), Router, Lan));
    // A description is taken once per host, and only for a host that was asked.
    browser.Described(*first, Description(TvDevice));
    browser.Described(*first, Description("<friendlyName>second</friendlyName>"));
    SsdpBrowser::Fetch unasked{InetAddr("198.18.47.30"), Lan, {80, "/d.xml"}};
    browser.Described(unasked, Description("<friendlyName>unasked</friendlyName>"));
    ASSERT_EQ(browser.Names().size(), 1u);
    EXPECT_EQ(browser.Names()[0].Name, u"[TV] Salón");

    // A flood from many sources costs at most MaxHosts fetches.
    SsdpBrowser flooded(LanLinks());
    std::size_t fetches = 0;
    for (int host = 2; host < 200; ++host) {
        const std::string dotted = "198.18.47." + std::to_string(host);
        for (int repeat = 0; repeat < 3; ++repeat)
            fetches += flooded.Take(Answer("http://" + dotted + "/d.xml"), InetAddr(dotted), Lan) ? 1 : 0;
    }
    EXPECT_EQ(fetches, SsdpBrowser::MaxHosts);
}
