/*
 * Decides which SSDP answers earn a description fetch and turns fetched descriptions into names.
 * Take screens each datagram and gives at most one fetch per source host, recording it in m_asked;
 * Described accepts only fetches whose responder Take recorded, and m_described keeps it to one
 * name per host. Each fetch must come from Take before its body goes to Described.
 */
#include "platform/net/SsdpBrowser.h"

#include "platform/net/SsdpAnswer.h"
#include "platform/net/UpnpDescription.h"

namespace platform::net {

SsdpBrowser::SsdpBrowser(std::vector<MdnsLink> links) : m_links(std::move(links))
{
}

std::optional<SsdpBrowser::Fetch> SsdpBrowser::Take(std::string_view datagram, std::uint32_t source,
                                                    unsigned arrivalIndex)
{
    // The cap counts hosts already asked; once it is reached, every later answer is dropped, even
    // one from a new neighbour.
    if (m_asked.size() >= MaxHosts || m_asked.count(source))
        return std::nullopt;
    const MdnsLink* link = nullptr;
    for (const auto& candidate : m_links)
        if (candidate.Index == arrivalIndex)
            link = &candidate;
    // Only a neighbour on the LAN the answer came in from is ever asked: its broadcast, the subnet's own address
    // and anything routed are not neighbours.
    if (!link || !UsableNeighbour(*link, source))
        return std::nullopt;
    const auto answer = ParseSsdpAnswer(datagram);
    if (!answer)
        return std::nullopt;
    const auto target = FetchableLocation(answer->Location, source);
    if (!target)
        return std::nullopt;
    // Recorded only after the answer parses and its LOCATION is fetchable, so a malformed first
    // answer does not use up that host's place.
    m_asked.insert(source);
    return Fetch{source, arrivalIndex, *target};
}

void SsdpBrowser::Described(const Fetch& fetch, const std::optional<std::string>& body)
{
    // A failed fetch returns before the insert, so it never marks the host described; Take still
    // will not ask that host again.
    if (!body || !m_asked.count(fetch.Responder) || !m_described.insert(fetch.Responder).second)
        return;
    const auto device = ParseDescription(*body);
    if (!device)
        return;
    const std::u16string name = DeviceName(*device);
    if (name.empty())
        return;
    BrowsedName browsed;
    browsed.Name = name;
    browsed.Source = NameSource::Ssdp;
    browsed.Responder = fetch.Responder;
    browsed.Interface = fetch.Interface;
    browsed.Address = fetch.Responder;
    m_names.push_back(std::move(browsed));
}

}  // namespace platform::net
