// Case is folded the way the browse folds its own names (net::SameHostName), so both lists agree on a duplicate.
#include "platform/windows/ServerJoin.h"

#include <algorithm>

#include "platform/net/NameShare.h"

namespace platform::win {

namespace {

net::Neighbourhood Listed(const ServerEnumRecord& servers, const net::Neighbourhood& browse)
{
    net::Neighbourhood joined;
    const bool listed = servers.Result == NerrSuccess;
    if (!listed && browse.Result != EnumSuccess) {
        joined.Result = browse.Result;
        return joined;
    }
    joined.Result = EnumSuccess;
    joined.Names = browse.Names;
    if (joined.Names.size() > net::MaxNeighbourhoodNames)
        joined.Names.resize(net::MaxNeighbourhoodNames);
    if (listed) {
        for (const auto& name : servers.Names) {
            if (joined.Names.size() >= net::MaxNeighbourhoodNames)
                break;
            if (name.empty())
                continue;
            const bool known = std::any_of(joined.Names.begin(), joined.Names.end(),
                                           [&name](const net::BrowsedName& b) { return net::SameHostName(b.Name, name); });
            if (known)
                continue;
            net::BrowsedName entry;
            entry.Name = name;
            entry.Source = NameSource::Netbios;
            joined.Names.push_back(std::move(entry));
        }
    }
    std::stable_sort(joined.Names.begin(), joined.Names.end(),
                     [](const net::BrowsedName& a, const net::BrowsedName& b) { return net::NameBefore(a.Name, b.Name); });
    return joined;
}

}  // namespace

JoinedNeighbourhood JoinNeighbourhood(const ServerEnumRecord& servers, const net::Neighbourhood& browse)
{
    return JoinedNeighbourhood{Listed(servers, browse), browse.Names};
}

}  // namespace platform::win
