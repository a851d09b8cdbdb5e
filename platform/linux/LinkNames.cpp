// Both questions are in flight at once so the two waits share one bound instead of adding up.
#include "platform/linux/LinkNames.h"

#include <chrono>

#include "platform/linux/Interfaces.h"
#include "platform/linux/MdnsQuery.h"
#include "platform/linux/NetbiosStatus.h"

namespace platform::sys {

namespace {
// The whole extra wait per host; mDNS gets the first share and wins when both answer.
constexpr std::chrono::milliseconds LinkNameBudget{250};
constexpr int MdnsShareMs = 150;
}  // namespace

std::string LinkLocalReverseName(std::uint32_t address, NameSource& source)
{
    source = NameSource::None;
    // Neither protocol crosses a router, and asking far hosts would only spend the budget.
    if (!InterfaceForNeighbour(address))
        return {};
    const auto deadline = std::chrono::steady_clock::now() + LinkNameBudget;
    NetbiosStatus netbios(address);
    std::string name = MdnsReverseName(address, MdnsShareMs);
    if (!name.empty()) {
        source = NameSource::Mdns;
        return name;
    }
    name = netbios.WaitForName(deadline);
    if (!name.empty())
        source = NameSource::Netbios;
    return name;
}

}  // namespace platform::sys
