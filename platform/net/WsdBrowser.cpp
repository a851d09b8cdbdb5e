// Endpoints are keyed by their address URN; the first responder to name one owns it, so another host can neither
// redirect its fetch nor rename it.
#include "platform/net/WsdBrowser.h"

#include "platform/net/VisibleName.h"

namespace platform::net {

WsdBrowser::WsdBrowser(std::string probeId) : m_probeId(std::move(probeId)) {}

std::optional<WsdBrowser::Fetch> WsdBrowser::FetchFor(const std::string& key, Endpoint& endpoint,
                                                      const WsdMatch& match)
{
    if (endpoint.Fetching)
        return std::nullopt;
    for (const auto& xaddr : match.XAddrs)
        if (const auto target = FetchableXAddr(xaddr, endpoint.Responder)) {
            endpoint.Fetching = true;
            return Fetch{key, endpoint.Responder, *target};
        }
    return std::nullopt;
}

WsdBrowser::Steps WsdBrowser::Take(std::string_view xml, std::uint32_t source, unsigned arrivalIndex)
{
    Steps steps;
    const auto answer = ParseMatches(xml);
    if (!answer)
        return steps;
    for (const auto& match : answer->Matches) {
        auto known = m_endpoints.find(match.Endpoint);
        if (answer->Resolve) {
            // Only the responder that matched the probe may tell where its metadata is.
            if (known == m_endpoints.end() || known->second.ResolveId != answer->RelatesTo ||
                known->second.Responder != source)
                continue;
            known->second.ResolveId.clear();
            if (auto fetch = FetchFor(known->first, known->second, match))
                steps.Fetches.push_back(std::move(*fetch));
            continue;
        }
        if (answer->RelatesTo != m_probeId || !match.Computer)
            continue;
        if (known == m_endpoints.end()) {
            std::size_t& count = m_perResponder[source];
            if (m_endpoints.size() >= MaxEndpoints || count >= MaxEndpointsPerResponder)
                continue;
            ++count;
            known = m_endpoints.emplace(match.Endpoint, Endpoint{source, arrivalIndex, {}, false, {}}).first;
        } else if (known->second.Responder != source) {
            continue;
        }
        Endpoint& endpoint = known->second;
        if (auto fetch = FetchFor(known->first, endpoint, match)) {
            steps.Fetches.push_back(std::move(*fetch));
        } else if (!endpoint.Fetching && endpoint.ResolveId.empty() && match.XAddrs.empty()) {
            // wsdd leaves the transport address out of its matches; a Resolve asks for it.
            endpoint.ResolveId = NewMessageId();
            steps.Resolves.push_back({endpoint.ResolveId, known->first});
        }
    }
    return steps;
}

void WsdBrowser::Named(const std::string& endpoint, const std::optional<std::string>& getResponse,
                       const std::string& getId)
{
    auto known = m_endpoints.find(endpoint);
    if (known == m_endpoints.end() || !getResponse)
        return;
    if (const auto computer = ParseComputer(*getResponse, getId))
        known->second.Name = VisibleName16(ComputerHostName(*computer));
}

std::vector<BrowsedName> WsdBrowser::Names() const
{
    std::vector<BrowsedName> names;
    for (const auto& [key, endpoint] : m_endpoints)
        if (!endpoint.Name.empty())
            names.push_back({endpoint.Name, NameSource::WsDiscovery, endpoint.Responder, endpoint.Interface,
                             endpoint.Responder, {}});
    return names;
}

}  // namespace platform::net
