// libFuzzer entry: any bytes through the ProbeMatches/ResolveMatches and metadata parsers, the HTTP reader and
// the browse's decisions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/HttpResponse.h"
#include "platform/net/WsdBrowser.h"
#include "platform/net/WsdMessages.h"

using namespace platform::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The ids of the captured seeds, so mutations of them reach past the RelatesTo checks.
    const std::string probeId = "urn:uuid:00000000-0000-0000-0000-0000000000a1";
    const std::string getId = "urn:uuid:00000000-0000-0000-0000-0000000000c3";
    WsdBrowser browser(probeId);
    const auto steps = browser.Take(bytes, 0x15122dc6u, 2);
    for (const auto& fetch : steps.Fetches)
        browser.Named(fetch, bytes, getId);
    (void)browser.Names();
    if (const auto computer = ParseComputer(bytes, getId))
        (void)ComputerHostName(*computer);
    if (const auto matches = ParseMatches(bytes))
        for (const auto& match : matches->Matches)
            for (const auto& xaddr : match.XAddrs)
                (void)FetchableXAddr(xaddr, 0x15122dc6u);
    std::string body;
    if (ReadHttpResponse(bytes, true, body) == HttpState::Done)
        (void)ParseComputer(body, getId);
    return 0;
}
