// Case is folded the way the browse folds its own names (net::SameHostName), so both lists agree on a duplicate.
#include "platform/windows/ServerJoin.h"

#include <algorithm>

#include "platform/net/NameShare.h"

namespace platform::win {

namespace {

// Browse names come first, in their order and cut to the limit; the master's names that neither
// list already holds follow, sorted by NameBefore, while room remains.
net::Neighbourhood Listed(const ServerEnumRecord& servers, const net::Neighbourhood& browse)
{
    net::Neighbourhood joined;
    const bool listed = servers.Result == NerrSuccess;
    // Fails only when both sources failed, and then with the browse's result; either source
    // working is enough.
    if (!listed && browse.Result != EnumSuccess) {
        joined.Result = browse.Result;
        return joined;
    }
    joined.Result = EnumSuccess;
    joined.Names = browse.Names;
    if (joined.Names.size() > net::MaxNeighbourhoodNames)
        joined.Names.resize(net::MaxNeighbourhoodNames);
    std::vector<net::BrowsedName> masters;
    if (listed) {
        for (const auto& name : servers.Names) {
            if (name.empty())
                continue;
            const auto same = [&name](const net::BrowsedName& b) { return net::SameHostName(b.Name, name); };
            // Checking masters as well drops names the master's own list repeats.
            if (std::any_of(joined.Names.begin(), joined.Names.end(), same) ||
                std::any_of(masters.begin(), masters.end(), same))
                continue;
            net::BrowsedName entry;
            entry.Name = name;
            entry.Source = NameSource::Netbios;
            masters.push_back(std::move(entry));
        }
    }
    // A stable sort keeps names that NameBefore ranks equal in the master's order.
    std::stable_sort(masters.begin(), masters.end(),
                     [](const net::BrowsedName& a, const net::BrowsedName& b) { return net::NameBefore(a.Name, b.Name); });
    for (auto& entry : masters) {
        if (joined.Names.size() >= net::MaxNeighbourhoodNames)
            break;
        joined.Names.push_back(std::move(entry));
    }
    return joined;
}

}  // namespace

JoinedNeighbourhood JoinNeighbourhood(const ServerEnumRecord& servers, const net::Neighbourhood& browse)
{
    // BrowsedCount tells how many of the joined names, all at the front, came from the browse: its
    // names capped at the same limit Listed applies.
    JoinedNeighbourhood joined{Listed(servers, browse), browse.Names, 0};
    joined.BrowsedCount = std::min(browse.Names.size(), net::MaxNeighbourhoodNames);
    return joined;
}

}  // namespace platform::win
