// libFuzzer entry: any bytes as a search answer from an on-link device, and as the description its fetch got, raw
// and as an HTTP answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/HttpResponse.h"
#include "platform/net/SsdpAnswer.h"
#include "platform/net/SsdpBrowser.h"
#include "platform/net/UpnpDescription.h"

using namespace platform::net;

namespace {

// 198.18.47.0/24 on interface 2, as the seeds' LOCATIONs expect.
std::vector<MdnsLink> Links()
{
    InterfaceInfo info;
    info.Index = 2;
    info.Address = 0x072f12c6u;
    info.Netmask = 0x00ffffffu;
    info.Up = true;
    info.Multicast = true;
    return {MdnsLink{2, {info}}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::uint32_t device = 0x142f12c6u;  // 198.18.47.20
    if (const auto answer = ParseSsdpAnswer(bytes))
        (void)FetchableLocation(answer->Location, device);
    (void)FetchableLocation(bytes, device);
    SsdpBrowser browser(Links());
    if (const auto fetch = browser.Take(bytes, device, 2)) {
        browser.Described(*fetch, bytes);
        std::string body;
        if (ReadHttpResponse(bytes, true, body) == HttpState::Done)
            browser.Described(*fetch, body);
    }
    (void)browser.Names();
    if (const auto described = ParseDescription(bytes))
        (void)DeviceName(*described);
    return 0;
}
