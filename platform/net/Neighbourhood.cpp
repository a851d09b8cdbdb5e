// WS-Discovery runs on its own thread while DNS-SD runs on the caller's, so the slower browse sets the time.
#include "platform/net/Neighbourhood.h"

#include <chrono>
#include <future>

#include "platform/net/DnsSdBrowser.h"
#include "platform/net/NameConfirm.h"
#include "platform/net/NameShare.h"
#include "platform/net/WsdBrowse.h"

namespace platform::net {

namespace {

// The end of the budget is kept for asking the responders what they confirm; they answer at once, so a short
// reserve serves however many names the browse found.
constexpr int ConfirmReserveMs = 300;

}  // namespace

Neighbourhood BrowseNeighbourhood(const InterfaceList& interfaces, int budgetMs)
{
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(budgetMs > 0 ? budgetMs : 0);
    const auto browseUntil = start + std::chrono::milliseconds(budgetMs > ConfirmReserveMs ? budgetMs - ConfirmReserveMs
                                                                                          : budgetMs / 2);
    // WS-Discovery's names come confirmed (fetched from each responder's own port), so it keeps the whole budget;
    // DNS-SD's are confirmed while it still runs.
    auto wsd = std::async(std::launch::async, [&interfaces, deadline] { return BrowseWsDiscovery(interfaces, deadline); });
    DnsSdBrowseResult dnsSd = BrowseDnsSd(interfaces, browseUntil);
    // Resolved here, all at once, so the window never waits on a name nobody answers for.
    auto all = dnsSd.Sent ? ConfirmNames(interfaces, std::move(dnsSd.Names), dnsSd.Responders, deadline)
                          : std::vector<BrowsedName>{};
    WsdBrowseResult wsDiscovery = wsd.get();
    Neighbourhood neighbourhood;
    if (!dnsSd.Sent && !wsDiscovery.Sent) {
        neighbourhood.Result = EnumNoNetwork;
        return neighbourhood;
    }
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
