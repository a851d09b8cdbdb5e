// Endpoints are keyed by their responder and address URN: what one host says of an endpoint never changes
// another host's.
#include "platform/net/WsdBrowser.h"

#include <algorithm>

#include "namerules/VisibleName.h"

namespace platform::net {

WsdBrowser::WsdBrowser(std::string probeId) : m_probeId(std::move(probeId)) {}

std::optional<WsdBrowser::Fetch> WsdBrowser::FetchFor(const Key& key, Endpoint& endpoint, const WsdMatch& match)
{
    if (endpoint.Fetching)
        return std::nullopt;
    for (const auto& xaddr : match.XAddrs)
        if (const auto target = FetchableXAddr(xaddr, key.first)) {
            endpoint.Fetching = true;
            return Place(key, endpoint, *target);
        }
    return std::nullopt;
}

std::optional<WsdBrowser::Fetch> WsdBrowser::Place(const Key& key, Endpoint& endpoint, const HttpTarget& target)
{
    std::size_t& places = m_fetchPlaces[key.first];
    if (places >= MaxFetchesPerResponder) {
        endpoint.Waiting = target;
        return std::nullopt;
    }
    ++places;
    endpoint.Placed = true;
    endpoint.Waiting.reset();
    return Fetch{key.second, key.first, target};
}

bool WsdBrowser::MakeRoomFor(std::uint32_t responder)
{
    std::size_t& count = m_perResponder[responder];
    if (count >= MaxEndpointsPerResponder)
        return false;
    if (m_endpoints.size() < MaxEndpoints)
        return true;
    // Full: the responder with most endpoints gives up its latest, unless it has no more than this one would.
    auto richest = std::max_element(m_perResponder.begin(), m_perResponder.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
    if (richest->second <= count + 1)
        return false;
    auto latest = m_endpoints.end();
    for (auto it = m_endpoints.begin(); it != m_endpoints.end(); ++it)
        if (it->first.first == richest->first && (latest == m_endpoints.end() || it->second.Order > latest->second.Order))
            latest = it;
    if (latest->second.Placed)
        --m_fetchPlaces[latest->first.first];
    m_endpoints.erase(latest);
    --richest->second;
    return true;
}

WsdBrowser::Steps WsdBrowser::Take(std::string_view xml, std::uint32_t source, unsigned arrivalIndex)
{
    Steps steps;
    const auto answer = ParseMatches(xml);
    if (!answer)
        return steps;
    for (const auto& match : answer->Matches) {
        const Key key{source, match.Endpoint};
        auto known = m_endpoints.find(key);
        if (answer->Resolve) {
            // Only the responder that matched the probe may tell where its metadata is.
            if (known == m_endpoints.end() || known->second.ResolveId != answer->RelatesTo)
                continue;
            known->second.ResolveId.clear();
            if (auto fetch = FetchFor(known->first, known->second, match))
                steps.Fetches.push_back(std::move(*fetch));
            continue;
        }
        if (answer->RelatesTo != m_probeId || !match.Computer)
            continue;
        if (known == m_endpoints.end()) {
            if (!MakeRoomFor(source))
                continue;
            ++m_perResponder[source];
            Endpoint heard;
            heard.Interface = arrivalIndex;
            heard.Order = m_arrivals++;
            known = m_endpoints.emplace(key, std::move(heard)).first;
        }
        Endpoint& endpoint = known->second;
        if (auto fetch = FetchFor(known->first, endpoint, match)) {
            steps.Fetches.push_back(std::move(*fetch));
        } else if (!endpoint.Fetching && endpoint.ResolveId.empty() && match.XAddrs.empty()) {
            // wsdd leaves the transport address out of its matches; a Resolve asks for it.
            endpoint.ResolveId = NewMessageId();
            steps.Resolves.push_back({endpoint.ResolveId, key.second});
        }
    }
    return steps;
}

std::vector<WsdBrowser::Fetch> WsdBrowser::Named(const Fetch& fetch, const std::optional<std::string>& getResponse,
                                                 const std::string& getId)
{
    std::vector<Fetch> next;
    auto known = m_endpoints.find({fetch.Responder, fetch.Endpoint});
    if (known == m_endpoints.end() || !known->second.Placed || !known->second.Name.empty())
        return next;
    if (getResponse)
        if (const auto computer = ParseComputer(*getResponse, getId))
            known->second.Name = namerules::VisibleName16(ComputerHostName(*computer));
    if (!known->second.Name.empty())
        return next;
    // No name: the place goes to an endpoint of the same responder that waits for one, in the order they came.
    known->second.Placed = false;
    --m_fetchPlaces[fetch.Responder];
    std::vector<std::pair<std::size_t, Key>> waiting;
    for (const auto& [key, endpoint] : m_endpoints)
        if (key.first == fetch.Responder && endpoint.Waiting)
            waiting.emplace_back(endpoint.Order, key);
    std::sort(waiting.begin(), waiting.end());
    for (const auto& [order, key] : waiting) {
        Endpoint& endpoint = m_endpoints[key];
        const HttpTarget target = *endpoint.Waiting;
        if (auto placed = Place(key, endpoint, target))
            next.push_back(std::move(*placed));
        else
            break;
    }
    return next;
}

std::vector<BrowsedName> WsdBrowser::Names() const
{
    std::vector<BrowsedName> names;
    for (const auto& [key, endpoint] : m_endpoints)
        if (!endpoint.Name.empty())
            // Fetched over TCP from the responder's own address: only the responder can have written it.
            names.push_back({endpoint.Name, NameSource::WsDiscovery, key.first, endpoint.Interface, key.first, {}, true});
    return names;
}

}  // namespace platform::net
