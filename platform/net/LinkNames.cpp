// Both questions are in flight at once so the two waits share one bound instead of adding up.
#include "platform/net/LinkNames.h"

#include <chrono>

#include "platform/net/MdnsQuery.h"
#include "platform/net/NetbiosStatus.h"

namespace platform::net {

namespace {
// The whole extra wait per host; mDNS gets the first share and wins when both answer.
constexpr std::chrono::milliseconds LinkNameBudget{250};
constexpr int MdnsShareMs = 150;
}  // namespace

std::string LinkLocalReverseName(const InterfaceList& interfaces, std::uint32_t address, NameSource& source)
{
    source = NameSource::None;
    // Neither protocol crosses a router, and asking far hosts would only spend the budget.
    if (!InterfaceForNeighbour(interfaces, address))
        return {};
    const auto deadline = std::chrono::steady_clock::now() + LinkNameBudget;
    NetbiosStatus netbios(address);
    std::string name = MdnsReverseName(interfaces, address, MdnsShareMs);
    if (!name.empty()) {
        source = NameSource::Mdns;
        return name;
    }
    name = netbios.WaitForName(deadline);
    if (!name.empty())
        source = NameSource::Netbios;
    return name;
}

}  // namespace platform::net
