// Answers avahi-daemon 0.8 sent in the lab to legacy-unicast questions (id 0x4242) from 198.18.44.10.
#include <gtest/gtest.h>

#include "platform/net/DnsSdBrowser.h"
#include "platform/net/InetAddr.h"
#include "platform/net/MdnsQuery.h"
#include "tests/names/Wire.h"

using namespace platform::net;
using names_test::FromHex;

namespace {

// PTR _services._dns-sd._udp.local -> _workstation._tcp.local
const char* const ServicesAnswer =
    "424284000001000100000000095f7365727669636573075f646e732d7364045f756470056c6f63616c00000c0001c00c000c0001"
    "0000000a00140c5f776f726b73746174696f6e045f746370c023";
// PTR _workstation._tcp.local: avahi puts PTR, TXT, SRV and A all in the answer section for legacy unicast.
const char* const WorkstationAnswer =
    "4242840000010004000000000c5f776f726b73746174696f6e045f746370056c6f63616c00000c0001c00c000c00010000000a00"
    "1f1c616c7068612d7773205b30323a31313a32323a33333a32623a32315dc00cc035001000010000000a000100c0350021000100"
    "00000a001100000000000908616c7068612d7773c01ec073000100010000000a0004c6122c15";
// PTR 21.44.18.198.in-addr.arpa, asked of the host directly.
const char* const ReverseAnswer =
    "4242840000010001000000000232310234340231380331393807696e2d61646472046172706100000c0001c00c000c0001000000"
    "0a001008616c7068612d7773056c6f63616c00";
// A alpha-ws.local
const char* const AddressAnswerBytes =
    "42428400000100010000000008616c7068612d7773056c6f63616c0000010001c00c000100010000000a0004c6122c15";

// Every captured answer is wrapped as a datagram from the same source address on the mDNS port, so
// each test sees a single responder.
MdnsDatagram FromAlpha(const char* hex)
{
    return {FromHex(hex), InetAddr("198.18.44.21"), MdnsPort, 2};
}

}  // namespace

TEST(CapturedAnswer, AvahiBrowseAnswersGiveTheHostName)
{
    DnsSdBrowser browser;
    // ResponseTo takes the id the question carried; the capture uses that id, so the parse is
    // expected to succeed.
    const auto services = ResponseTo(0x4242, FromAlpha(ServicesAnswer));
    ASSERT_TRUE(services);
    // Take returns the questions to send next: the one service type announced yields one question,
    // for that type's name.
    const auto next = browser.Take(*services);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].Name, "_workstation._tcp.local.");

    const auto workstations = ResponseTo(0x4242, FromAlpha(WorkstationAnswer));
    ASSERT_TRUE(workstations);
    // All four records arrive in one section and are read in order, so the PTR comes first.
    ASSERT_EQ(workstations->Records.size(), 4u);
    EXPECT_EQ(workstations->Records[0].Target, "alpha-ws\\032[02:11:22:33:2b:21]._workstation._tcp.local.");
    EXPECT_TRUE(browser.Take(*workstations).empty());  // the SRV came along: nothing more to ask
    // The host name comes from the SRV target with the ".local." suffix removed.
    EXPECT_EQ(browser.MachineNames(), std::vector<std::u16string>{u"alpha-ws"});

    // The same bytes checked against an id one higher yield nothing, so ResponseTo matches the id
    // rather than merely parsing.
    EXPECT_FALSE(ResponseTo(0x4243, FromAlpha(WorkstationAnswer)));
}

TEST(CapturedAnswer, AvahiLookupAnswersGiveNameAndAddress)
{
    const auto reverse = ResponseTo(0x4242, FromAlpha(ReverseAnswer));
    ASSERT_TRUE(reverse);
    // PointerAnswer picks the PTR whose owner is the reverse name built from the queried address.
    const auto target = PointerAnswer(*reverse, ReverseLookupName(InetAddr("198.18.44.21")));
    ASSERT_TRUE(target);
    EXPECT_EQ(HostNameOf(*target), "alpha-ws");

    const auto forward = ResponseTo(0x4242, FromAlpha(AddressAnswerBytes));
    ASSERT_TRUE(forward);
    // LocalName keeps "Alpha-WS" in its case while the captured owner is lowercase, so
    // AddressAnswer has to compare owner names without regard to case.
    EXPECT_EQ(AddressAnswer(*forward, *LocalName("Alpha-WS")), InetAddr("198.18.44.21"));
}
