// What an SSDP search has learnt: which answering hosts to ask for their description, and the names they gave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/BrowsedName.h"
#include "platform/net/GroupLinks.h"
#include "platform/net/WsdMessages.h"

namespace platform::net {

class SsdpBrowser {
public:
    // Hosts asked for a description in one browse. A device answers ssdp:all once per device and service it has,
    // all with the same LOCATION, so one fetch per host is all a device needs; forged sources can take places, but
    // never more than this many, and never another host's.
    static constexpr std::size_t MaxHosts = 32;

    struct Fetch {
        std::uint32_t Responder = 0;  // network order
        unsigned Interface = 0;
        HttpTarget Target;
    };

    // links: the LAN links the search went out on.
    explicit SsdpBrowser(std::vector<MdnsLink> links);

    // A datagram from source that arrived on interface arrivalIndex: the fetch to start when it is a search answer
    // whose LOCATION is fetchable from a usable neighbour on that link not asked yet in this browse.
    std::optional<Fetch> Take(std::string_view datagram, std::uint32_t source, unsigned arrivalIndex);
    // The description a fetch got, nullopt when it failed.
    void Described(const Fetch& fetch, const std::optional<std::string>& body);

    // One name per described host, in the order the descriptions came: untrusted display text, which the caller
    // shows by the rule every listed name follows.
    std::vector<BrowsedName> Names() const { return m_names; }

private:
    std::vector<MdnsLink> m_links;
    std::set<std::uint32_t> m_asked;
    std::set<std::uint32_t> m_described;
    std::vector<BrowsedName> m_names;
};

}  // namespace platform::net
