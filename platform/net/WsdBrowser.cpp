// Endpoints are keyed by their responder and address URN: what one host says of an endpoint never changes
// another host's. An endpoint takes a place only once its responder has answered for it with its own address.
#include "platform/net/WsdBrowser.h"

#include <algorithm>
#include <type_traits>

#include "namerules/VisibleName.h"

namespace platform::net {

WsdBrowser::WsdBrowser(std::string probeId) : m_probeId(std::move(probeId)) {}

namespace {

// The first of a match's transport addresses that is the responder's own.
std::optional<HttpTarget> OwnTarget(const WsdMatch& match, std::uint32_t responder)
{
    for (const auto& xaddr : match.XAddrs)
        if (const auto target = FetchableXAddr(xaddr, responder))
            return target;
    return std::nullopt;
}

}  // namespace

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

template <typename Entry>
bool WsdBrowser::MakeRoomFor(Shared<Entry>& table, std::uint32_t responder, std::size_t cap, std::size_t perResponder)
{
    const std::size_t count = table.PerResponder[responder];
    if (count >= perResponder)
        return false;
    if (table.Entries.size() < cap)
        return true;
    // Full: the responder with most endpoints gives up its latest, unless it has no more than this one would.
    const auto richest = std::max_element(table.PerResponder.begin(), table.PerResponder.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    if (richest->second <= count + 1)
        return false;
    auto latest = table.Entries.end();
    for (auto it = table.Entries.begin(); it != table.Entries.end(); ++it)
        if (it->first.first == richest->first &&
            (latest == table.Entries.end() || it->second.Order > latest->second.Order))
            latest = it;
    if constexpr (std::is_same_v<Entry, Endpoint>)
        if (latest->second.Placed)
            --m_fetchPlaces[latest->first.first];
    table.Entries.erase(latest);
    --richest->second;
    return true;
}

std::optional<WsdBrowser::Fetch> WsdBrowser::AddEndpoint(const Key& key, unsigned arrivalIndex, const HttpTarget& target)
{
    if (!MakeRoomFor(m_endpoints, key.first, MaxEndpoints, MaxEndpointsPerResponder))
        return std::nullopt;
    ++m_endpoints.PerResponder[key.first];
    Endpoint endpoint;
    endpoint.Interface = arrivalIndex;
    endpoint.Order = m_arrivals++;
    auto& added = m_endpoints.Entries.emplace(key, std::move(endpoint)).first->second;
    return Place(key, added, target);
}

WsdBrowser::Steps WsdBrowser::Take(std::string_view xml, std::uint32_t source, unsigned arrivalIndex)
{
    Steps steps;
    const auto answer = ParseMatches(xml);
    if (!answer)
        return steps;
    for (const auto& match : answer->Matches) {
        const Key key{source, match.Endpoint};
        if (m_endpoints.Entries.count(key))
            continue;  // answered for already; its fetch is under way or done
        const auto target = OwnTarget(match, source);
        if (answer->Resolve) {
            // Only the responder that matched the probe may tell where its metadata is, and only to our Resolve.
            const auto pending = m_resolves.Entries.find(key);
            if (pending == m_resolves.Entries.end() || pending->second.MessageId != answer->RelatesTo)
                continue;
            const unsigned heardOn = pending->second.Interface;
            m_resolves.Entries.erase(pending);
            --m_resolves.PerResponder[source];
            if (target)
                if (auto fetch = AddEndpoint(key, heardOn, *target))
                    steps.Fetches.push_back(std::move(*fetch));
            continue;
        }
        if (answer->RelatesTo != m_probeId || !match.Computer)
            continue;
        if (target) {
            if (auto fetch = AddEndpoint(key, arrivalIndex, *target))
                steps.Fetches.push_back(std::move(*fetch));
            if (m_endpoints.Entries.count(key) && m_resolves.Entries.erase(key))
                --m_resolves.PerResponder[source];
            continue;
        }
        // wsdd leaves the transport address out of its matches; a Resolve asks for it. Addresses that are not the
        // responder's own are neither fetched nor resolved: the responder chose to point away.
        if (!match.XAddrs.empty() || m_resolves.Entries.count(key) ||
            !MakeRoomFor(m_resolves, source, MaxResolves, MaxResolvesPerResponder))
            continue;
        ++m_resolves.PerResponder[source];
        PendingResolve pending{arrivalIndex, NewMessageId(), m_arrivals++};
        steps.Resolves.push_back({pending.MessageId, key.second});
        m_resolves.Entries.emplace(key, std::move(pending));
    }
    return steps;
}

std::vector<WsdBrowser::Fetch> WsdBrowser::Named(const Fetch& fetch, const std::optional<std::string>& getResponse,
                                                 const std::string& getId)
{
    std::vector<Fetch> next;
    auto known = m_endpoints.Entries.find({fetch.Responder, fetch.Endpoint});
    if (known == m_endpoints.Entries.end() || !known->second.Placed || !known->second.Name.empty())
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
    for (const auto& [key, endpoint] : m_endpoints.Entries)
        if (key.first == fetch.Responder && endpoint.Waiting)
            waiting.emplace_back(endpoint.Order, key);
    std::sort(waiting.begin(), waiting.end());
    for (const auto& [order, key] : waiting) {
        Endpoint& endpoint = m_endpoints.Entries[key];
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
    for (const auto& [key, endpoint] : m_endpoints.Entries)
        if (!endpoint.Name.empty())
            // Fetched over TCP from the responder's own address: only the responder can have written it.
            names.push_back({.Name = endpoint.Name,
                             .Source = NameSource::WsDiscovery,
                             .Responder = key.first,
                             .Interface = endpoint.Interface,
                             .Address = key.first,
                             .MdnsName = {},
                             .Confirmed = true,
                             .Own = true});
    return names;
}

}  // namespace platform::net
