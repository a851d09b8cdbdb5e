// The search we send and the answers we read: what a LOCATION may make us fetch, and from whom.
#include <gtest/gtest.h>

#include "platform/net/InetAddr.h"
#include "platform/net/SsdpAnswer.h"

using namespace platform::net;

namespace {

// The address the answers come from; a LOCATION is fetchable only if it names this host.
const std::uint32_t Tv = InetAddr("198.18.47.20");

// Builds a full search answer with CRLF line ends; the status line can be changed to test
// refusals.
std::string Answer(const std::string& location, const std::string& status = "HTTP/1.1 200 OK")
{
    return status + "\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\nLOCATION: " + location +
           "\r\nSERVER: Linux/4.9 UPnP/1.0 TV/1.0\r\nST: upnp:rootdevice\r\nUSN: uuid:1234::upnp:rootdevice\r\n\r\n";
}

}  // namespace

TEST(SsdpAnswer, TheSearchAsksEveryDeviceOnceWithinOneSecond)
{
    // MX 1 gives devices at most one second to answer, and ssdp:all asks for every device and
    // service.
    EXPECT_EQ(BuildMSearch(), "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\nMX: 1\r\n"
                              "ST: ssdp:all\r\n\r\n");
    // The multicast group and port that the search is sent to.
    const LinkGroup group = SsdpLinkGroup();
    EXPECT_EQ(DottedText(group.Address), "239.255.255.250");
    EXPECT_EQ(group.Port, 1900);
    EXPECT_FALSE(group.AnswersFromPort);
}

TEST(SsdpAnswer, ReadsOnlyASearchAnswerWithOneLocation)
{
    // Location, search target and USN come from the LOCATION, ST and USN headers.
    const auto answer = ParseSsdpAnswer(Answer("http://198.18.47.20:49152/desc.xml"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Location, "http://198.18.47.20:49152/desc.xml");
    EXPECT_EQ(answer->SearchTarget, "upnp:rootdevice");
    EXPECT_EQ(answer->Usn, "uuid:1234::upnp:rootdevice");
    // Header names in any case, bare line feeds.
    EXPECT_TRUE(ParseSsdpAnswer("HTTP/1.1 200 OK\nlocation: http://198.18.47.20/d.xml\n\n"));

    // Each datagram here must be refused: a request rather than a response, a status other than
    // 200, a missing, empty or repeated LOCATION, a head line without a colon, too many header
    // lines, an oversized datagram, or a head with no line end.
    const struct {
        const char* Label;
        std::string Datagram;
    } refused[] = {
        {"a NOTIFY", "NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nLOCATION: http://198.18.47.20/d.xml\r\n\r\n"},
        {"another search", "M-SEARCH * HTTP/1.1\r\nLOCATION: http://198.18.47.20/d.xml\r\n\r\n"},
        {"another status", Answer("http://198.18.47.20/d.xml", "HTTP/1.1 404 Not Found")},
        {"a longer status code", Answer("http://198.18.47.20/d.xml", "HTTP/1.1 2000 OK")},
        {"no location", "HTTP/1.1 200 OK\r\nST: ssdp:all\r\n\r\n"},
        {"an empty location", Answer("")},
        {"two locations", "HTTP/1.1 200 OK\r\nLOCATION: http://198.18.47.20/a\r\nLOCATION: http://198.18.47.20/b\r\n\r\n"},
        {"a line without a colon", "HTTP/1.1 200 OK\r\ngarbage\r\nLOCATION: http://198.18.47.20/a\r\n\r\n"},
        {"a crowded head", "HTTP/1.1 200 OK\r\n" + [] {
             // Forty distinct headers come before a valid LOCATION, so a refusal here comes from
             // the number of lines alone.
             std::string many;
             for (int i = 0; i < 40; ++i)
                 many += "X-" + std::to_string(i) + ": y\r\n";
             return many;
         }() + "LOCATION: http://198.18.47.20/a\r\n\r\n"},
        {"an oversized datagram", Answer("http://198.18.47.20/" + std::string(5000, 'a'))},
        {"no line end", "HTTP/1.1 200 OK"},
        {"nothing", ""},
    };
    // A failure prints the case's label.
    for (const auto& c : refused)
        EXPECT_FALSE(ParseSsdpAnswer(c.Datagram)) << c.Label;
}

TEST(SsdpAnswer, FetchesOnlyTheAnsweringAddressOverPlainHttp)
{
    // A port of 0 marks a location that must be refused. Without a port in the URL, the expected
    // port is 80.
    const struct {
        const char* Location;
        int Port;  // 0: not fetchable
        const char* Path;
    } cases[] = {
        {"http://198.18.47.20:49152/desc.xml", 49152, "/desc.xml"},
        {"http://198.18.47.20/rootDesc.xml", 80, "/rootDesc.xml"},
        {"HTTP://198.18.47.20:8060/", 8060, "/"},
        {"http://198.18.47.20:2869/upnphost/udhisapi.dll?content=uuid:ab-12", 2869,
         "/upnphost/udhisapi.dll?content=uuid:ab-12"},
        // Another address, a name, other forms of the same address: never a host the answer did not come from.
        {"http://198.18.47.21:49152/desc.xml", 0, ""},
        {"http://tv.local:49152/desc.xml", 0, ""},
        {"http://198.18.047.20/desc.xml", 0, ""},
        {"http://3323088660/desc.xml", 0, ""},
        {"http://evil@198.18.47.20/desc.xml", 0, ""},
        {"http://198.18.47.20@198.18.47.21/desc.xml", 0, ""},
        {"http://[::1]:80/desc.xml", 0, ""},
        // Other schemes, and URLs the request line could not carry as they are.
        {"https://198.18.47.20:443/desc.xml", 0, ""},
        {"ftp://198.18.47.20/desc.xml", 0, ""},
        {"//198.18.47.20/desc.xml", 0, ""},
        {"http://198.18.47.20", 0, ""},
        {"http://198.18.47.20:0/d.xml", 0, ""},
        {"http://198.18.47.20:65536/d.xml", 0, ""},
        {"http://198.18.47.20:/d.xml", 0, ""},
        {"http://198.18.47.20:80a/d.xml", 0, ""},
        {"http://198.18.47.20/a b.xml", 0, ""},
        {"http://198.18.47.20/a\tb.xml", 0, ""},
        {"http://198.18.47.20/d.xml HTTP/1.0\r\nX: y", 0, ""},
        {"http://198.18.47.20/d.xml#frag", 0, ""},
        {"http://198.18.47.20/caf\xc3\xa9.xml", 0, ""},
    };
    // A refused case is checked and skipped; an accepted one must give the expected port and path.
    for (const auto& c : cases) {
        const auto target = FetchableLocation(c.Location, Tv);
        if (c.Port == 0) {
            EXPECT_FALSE(target) << c.Location;
            continue;
        }
        // ASSERT, not EXPECT, because the target is dereferenced next.
        ASSERT_TRUE(target) << c.Location;
        EXPECT_EQ(target->Port, c.Port) << c.Location;
        EXPECT_EQ(target->Path, c.Path) << c.Location;
    }
    // The path's cap holds at its edge.
    EXPECT_TRUE(FetchableLocation("http://198.18.47.20/" + std::string(MaxLocationPath - 1, 'p'), Tv));
    // The cap counts the path with its leading slash: a slash plus MaxLocationPath - 1 characters
    // is accepted, and one character more is refused.
    EXPECT_FALSE(FetchableLocation("http://198.18.47.20/" + std::string(MaxLocationPath, 'p'), Tv));
}
