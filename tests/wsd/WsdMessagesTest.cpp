// The parsers on wsdd's own answers and on hostile variants of them.
#include <gtest/gtest.h>

#include "platform/net/InetAddr.h"
#include "platform/net/WsdMessages.h"
#include "tests/wsd/Captured.h"

using namespace platform::net;
using namespace wsd_test;

namespace {

// The exact pub:Computer element of the captured workgroup answer; the cases below find and
// replace it, so it must match the capture byte for byte, which the assertion on the workgroup
// text checks first.
const std::string Computer = "<pub:Computer>WinBox/Workgroup:LABGROUP</pub:Computer>";

// One input document, the RelatesTo the parser is told to require, and the value it should return,
// where nullopt means the answer is refused.
struct ComputerCase {
    const char* Label;
    std::string Xml;
    std::string RelatesTo;
    std::optional<std::string> Expected;
};

}  // namespace

TEST(WsdMessages, ComputerValueOfEveryAnswer)
{
    const std::string workgroup = Captured("workgroup-getresponse.xml");
    const std::string domain = Captured("domain-getresponse.xml");
    // Without this guard a changed capture would leave the missing-element and entity cases
    // testing the unmodified document, and they could pass or fail for the wrong reason.
    ASSERT_NE(workgroup.find(Computer), std::string::npos);
    // The substr drops the captured prologue so the DOCTYPE comes first; b expands to four copies
    // of a, and the case expects refusal rather than any expanded value.
    const std::string entity =
        "<?xml version=\"1.0\"?><!DOCTYPE soap:Envelope [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" +
        Replaced(workgroup.substr(workgroup.find("<soap:Envelope")), Computer, "<pub:Computer>&b;/Workgroup:X</pub:Computer>");
    // The padding sits inside the body, so the document stays well-formed and only its size can
    // make the parser refuse it.
    const std::string oversized = Replaced(workgroup, "<soap:Body>", "<soap:Body>" + std::string(70000, ' '));
    // ParseComputer must see RelatesTo equal to the id it is given, so an empty id refuses even
    // the genuine answer. The pub prefix is judged by the namespace it is bound to, not by its
    // spelling.
    const std::vector<ComputerCase> cases = {
        {"workgroup member", workgroup, GetId, "WinBox/Workgroup:LABGROUP"},
        {"domain member", domain, GetId, "member-pc/Domain:corp.example"},
        {"missing pub:Computer", Replaced(workgroup, Computer, ""), GetId, std::nullopt},
        {"DOCTYPE with entity expansion", entity, GetId, std::nullopt},
        {"oversized", oversized, GetId, std::nullopt},
        {"truncated", workgroup.substr(0, workgroup.size() / 2), GetId, std::nullopt},
        {"wrong RelatesTo", workgroup, ProbeId, std::nullopt},
        {"no RelatesTo asked", workgroup, "", std::nullopt},
        {"a ProbeMatches is no metadata", Captured("workgroup-probematches.xml"), ProbeId, std::nullopt},
        {"pub bound to another namespace",
         Replaced(workgroup, "xmlns:pub=\"http://schemas.microsoft.com/windows/pub/2005/07\"",
                  "xmlns:pub=\"urn:other\""),
         GetId, std::nullopt},
        {"not XML", "HTTP/1.0 200 OK", GetId, std::nullopt},
    };
    // The label is streamed into each failure message so one loop reports which variant broke.
    for (const auto& c : cases)
        EXPECT_EQ(ParseComputer(c.Xml, c.RelatesTo), c.Expected) << c.Label;
}

TEST(WsdMessages, HostNameIsTheComputerValueBeforeTheSlash)
{
    // The host name is the text before the first slash with surrounding spaces trimmed: "a/b/c"
    // gives "a", a value with no slash is returned whole, and a leading slash gives an empty name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"WinBox/Workgroup:LABGROUP", "WinBox"}, {"member-pc/Domain:corp.example", "member-pc"},
        {" Spaced /Workgroup:W", "Spaced"},      {"NoSlash", "NoSlash"},
        {"/Workgroup:W", ""},                    {"a/b/c", "a"},
    };
    for (const auto& [value, name] : cases)
        EXPECT_EQ(ComputerHostName(value), name) << value;
}

TEST(WsdMessages, ProbeAndResolveMatchesOfWsdd)
{
    // A Probe answer: Resolve stays false and RelatesTo carries the Probe's id.
    const auto probe = ParseMatches(Captured("workgroup-probematches.xml"));
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->Resolve);
    EXPECT_EQ(probe->RelatesTo, ProbeId);
    ASSERT_EQ(probe->Matches.size(), 1u);
    EXPECT_EQ(probe->Matches[0].Endpoint, "urn:uuid:11111111-2222-3333-4444-555555555521");
    EXPECT_TRUE(probe->Matches[0].Computer);
    EXPECT_TRUE(probe->Matches[0].XAddrs.empty());  // wsdd sends the transport address only in a ResolveMatch

    // The domain capture covers the Resolve side; its XAddrs text comes back split into one URL
    // per entry.
    const auto resolve = ParseMatches(Captured("domain-resolvematches.xml"));
    ASSERT_TRUE(resolve);
    EXPECT_TRUE(resolve->Resolve);
    EXPECT_EQ(resolve->RelatesTo, ResolveId);
    ASSERT_EQ(resolve->Matches.size(), 1u);
    EXPECT_EQ(resolve->Matches[0].XAddrs,
              std::vector<std::string>{"http://198.18.45.22:5357/11111111-2222-3333-4444-555555555522"});
}

TEST(WsdMessages, MatchTypesAreReadAsQualifiedNames)
{
    const std::string xml = Captured("workgroup-probematches.xml");
    const std::string types = "<wsd:Types>wsdp:Device pub:Computer</wsd:Types>";
    // Types is read as whitespace-separated qualified names resolved through the namespace
    // bindings in scope, so a prefix bound on the element itself counts, an unbound prefix does
    // not, and tabs and newlines separate as spaces do.
    const std::vector<std::pair<std::string, bool>> cases = {
        {types, true},
        {"<wsd:Types>wsdp:Device</wsd:Types>", false},  // a printer or other device
        {"<wsd:Types>\n pub:Computer\twsdp:Device </wsd:Types>", true},
        {"<wsd:Types>x:Computer</wsd:Types>", false},  // unbound prefix
        {"<wsd:Types xmlns:c=\"http://schemas.microsoft.com/windows/pub/2005/07\">c:Computer</wsd:Types>", true},
        {"", false},
    };
    for (const auto& [replacement, computer] : cases) {
        const auto matches = ParseMatches(Replaced(xml, types, replacement));
        // Every variant still parses as one match; only the Computer flag is expected to change,
        // even with Types removed.
        ASSERT_TRUE(matches) << replacement;
        ASSERT_EQ(matches->Matches.size(), 1u) << replacement;
        EXPECT_EQ(matches->Matches[0].Computer, computer) << replacement;
    }
}

TEST(WsdMessages, RefusedMatches)
{
    const std::string xml = Captured("workgroup-probematches.xml");
    // Each of these messages as a whole is refused: cut short, carrying any DOCTYPE, lacking
    // RelatesTo, having an action that is not a match, over the byte bound, or nested deeper than
    // the reader allows.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", xml.substr(0, xml.size() - 20)},
        {"DOCTYPE", "<!DOCTYPE x [<!ENTITY e \"e\">]>" + xml.substr(xml.find("<soap:Envelope"))},
        {"no RelatesTo", Replaced(xml, "<wsa:RelatesTo>urn:uuid:00000000-0000-0000-0000-0000000000a1</wsa:RelatesTo>", "")},
        {"a Hello", Replaced(xml, "discovery/ProbeMatches</wsa:Action>", "discovery/Hello</wsa:Action>")},
        {"oversized", Replaced(xml, "<soap:Body>", "<soap:Body>" + std::string(70000, '\n'))},
        {"too deep", Replaced(xml, "<soap:Body>", "<soap:Body>" + Nested(30))},
    };
    for (const auto& [label, text] : cases)
        EXPECT_FALSE(ParseMatches(text)) << label;
}

TEST(WsdMessages, OnlyTheRespondersOwnMetadataPortAndAnIdPathAreFetched)
{
    const std::uint32_t responder = InetAddr("198.18.45.21");
    struct Case {
        std::string XAddr;
        std::optional<std::pair<std::uint16_t, std::string>> Target;
    };
    // The two accepted cases both use port 5357 and an id-like path, with or without a trailing
    // slash. Each rejected case changes one part: port, empty path, query, doubled slash, overlong
    // path, another or loopback address, non-canonical dotted text, a host name, https, port 0 or
    // out of range, a space, or user info.
    const std::vector<Case> cases = {
        {"http://198.18.45.21:5357/11111111-2222", std::pair<std::uint16_t, std::string>{5357, "/11111111-2222"}},
        {"http://198.18.45.21:5357/6B6C1F37-2A8A-4A6D-B4C2-2F7D4B0E1F0A/",
         std::pair<std::uint16_t, std::string>{5357, "/6B6C1F37-2A8A-4A6D-B4C2-2F7D4B0E1F0A/"}},
        // A forged source aims the fetch at another service of the host it names.
        {"http://198.18.45.21/", std::nullopt},
        {"http://198.18.45.21:80/11111111-2222", std::nullopt},
        {"http://198.18.45.21:5357", std::nullopt},
        {"http://198.18.45.21:5357/", std::nullopt},
        {"http://198.18.45.21:5357/cgi-bin/admin?x=1", std::nullopt},
        {"http://198.18.45.21:5357/1111-2222?x=1", std::nullopt},
        {"http://198.18.45.21:5357/1111//", std::nullopt},
        {"http://198.18.45.21:5357/" + std::string(65, 'a'), std::nullopt},
        {"http://198.18.45.99:5357/x", std::nullopt},       // another host
        {"http://127.0.0.1:5357/x", std::nullopt},
        {"http://198.18.045.21:5357/x", std::nullopt},      // not the canonical text
        {"http://winbox:5357/x", std::nullopt},             // a name would need a lookup
        {"https://198.18.45.21:5358/x", std::nullopt},
        {"http://198.18.45.21:0/x", std::nullopt},
        {"http://198.18.45.21:70000/x", std::nullopt},
        {"http://198.18.45.21:5357/a b", std::nullopt},
        {"http://user@198.18.45.21:5357/x", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto target = FetchableXAddr(c.XAddr, responder);
        // Presence must agree in both directions; port and path are compared only when a target
        // was accepted.
        ASSERT_EQ(target.has_value(), c.Target.has_value()) << c.XAddr;
        if (target) {
            EXPECT_EQ(target->Port, c.Target->first) << c.XAddr;
            EXPECT_EQ(target->Path, c.Target->second) << c.XAddr;
        }
    }
}

TEST(WsdMessages, OurMessagesReadBackAsWsddReadsThem)
{
    // The ids and endpoint are escaped, so a hostile endpoint cannot add elements to our Get.
    const std::string get = BuildGet("urn:uuid:1", "urn:<evil/>&");
    EXPECT_EQ(get.find("<evil/>"), std::string::npos);
    EXPECT_NE(get.find("urn:&lt;evil/&gt;&amp;"), std::string::npos);
    const std::string probe = BuildProbe("urn:uuid:2");
    // The Probe asks only for wsdp:Device, so printers answer too, and the browser drops them by
    // the Computer flag on each match.
    EXPECT_NE(probe.find("<wsd:Types>wsdp:Device</wsd:Types>"), std::string::npos);
    EXPECT_NE(probe.find("<wsa:MessageID>urn:uuid:2</wsa:MessageID>"), std::string::npos);
    // Two calls give different ids, which lets every Probe, Resolve and Get be told apart by the
    // RelatesTo of its answer.
    EXPECT_NE(NewMessageId(), NewMessageId());
}
