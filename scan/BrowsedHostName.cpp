#include "scan/BrowsedHostName.h"

#include "probes/VisibleText.h"

namespace scan {

namespace {

// What a name's announcer vouched for: its own name above one it confirmed above one it only announced, and any of
// these above a UPnP description's, which only names a device that names itself nowhere else.
int Trust(const platform::net::BrowsedName& name)
{
    if (name.Source == platform::NameSource::Ssdp)
        return 0;
    return name.Own ? 3 : name.Confirmed ? 2 : 1;
}

}  // namespace

BrowsedHostName BrowsedNameOf(const std::vector<platform::net::BrowsedName>& names, std::uint32_t address)
{
    BrowsedHostName best;
    int bestTrust = -1;
    for (const auto& name : names) {
        if (name.Responder != address || name.Address != address || Trust(name) <= bestTrust)
            continue;
        const QString shown = probes::VisibleText(QString::fromStdU16String(name.Name));
        if (shown.isEmpty())
            continue;
        best = {shown, name.Source};
        bestTrust = Trust(name);
    }
    return best;
}

}  // namespace scan
