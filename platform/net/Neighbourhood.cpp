// WS-Discovery runs on its own thread while DNS-SD runs on the caller's, so the slower browse sets the time.
#include "platform/net/Neighbourhood.h"

#include <chrono>
#include <future>

#include "platform/net/DnsSdBrowser.h"
#include "platform/net/NameShare.h"
#include "platform/net/WsdBrowse.h"

namespace platform::net {

Neighbourhood BrowseNeighbourhood(const InterfaceList& interfaces, int budgetMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(budgetMs > 0 ? budgetMs : 0);
    auto wsd = std::async(std::launch::async, [&interfaces, deadline] { return BrowseWsDiscovery(interfaces, deadline); });
    DnsSdBrowseResult dnsSd = BrowseDnsSd(interfaces, deadline);
    WsdBrowseResult wsDiscovery = wsd.get();
    Neighbourhood neighbourhood;
    if (!dnsSd.Sent && !wsDiscovery.Sent) {
        neighbourhood.Result = EnumNoNetwork;
        return neighbourhood;
    }
    auto all = std::move(dnsSd.Names);
    all.insert(all.end(), wsDiscovery.Names.begin(), wsDiscovery.Names.end());
    neighbourhood.Names = ShareOut(std::move(all), MaxNeighbourhoodNames);
    return neighbourhood;
}

std::unique_ptr<ServerBuffer> ToServerBuffer(const Neighbourhood& neighbourhood, std::size_t browsedCount)
{
    auto buffer = std::make_unique<ServerBuffer>();
    buffer->Result = neighbourhood.Result;
    for (std::uint32_t entry = 0; entry < neighbourhood.Names.size(); ++entry) {
        const auto& name = neighbourhood.Names[entry];
        buffer->Add(name.Name, name.Source, entry < browsedCount ? std::optional<std::uint32_t>(entry) : std::nullopt);
    }
    return buffer;
}

}  // namespace platform::net
