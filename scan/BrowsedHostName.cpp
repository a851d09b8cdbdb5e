#include "scan/BrowsedHostName.h"

#include "namerules/VisibleText.h"

namespace scan {

namespace {

// What a name's announcer vouched for: its own name above one it confirmed, and either above a UPnP description's,
// fetched over TCP from the host's own address, which only names a device that names itself nowhere else. One it only
// announced counts for nothing: a forged source is all an announcement takes, and the host may never have said a word.
int Trust(const platform::net::BrowsedName& name)
{
    if (name.Source == platform::NameSource::Ssdp)
        return 1;
    return name.Own ? 3 : name.Confirmed ? 2 : 0;
}

constexpr int Vouched = 1;

}  // namespace

BrowsedHostName BrowsedNameOf(const std::vector<platform::net::BrowsedName>& names, std::uint32_t address)
{
    BrowsedHostName best;
    int bestTrust = Vouched - 1;
    for (const auto& name : names) {
        if (name.Responder != address || name.Address != address || Trust(name) <= bestTrust)
            continue;
        const QString shown = namerules::VisibleText(QString::fromStdU16String(name.Name));
        if (shown.isEmpty())
            continue;
        best = {shown, name.Source};
        bestTrust = Trust(name);
    }
    return best;
}

}  // namespace scan
