// What a WS-Discovery browse has learnt: the computers that matched our probe, and what to ask each next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/BrowsedName.h"
#include "platform/net/WsdMessages.h"

namespace platform::net {

class WsdBrowser {
public:
    // Every endpoint costs a Resolve or a metadata fetch, so one browse keeps at most this many, and some per
    // responder; a responder new to a full browse takes the place of the latest endpoint of the responder that has
    // most, so every responder gets at least one.
    static constexpr std::size_t MaxEndpoints = 128;
    static constexpr std::size_t MaxEndpointsPerResponder = 16;
    // A responder's fetches, running or named. An endpoint without a metadata address takes none: anyone can
    // write such a match with any source, and only the responder's own ResolveMatch and metadata port make it a
    // fetch. A fetch that fails gives its place to the next endpoint waiting for one.
    static constexpr std::size_t MaxFetchesPerResponder = 4;

    struct Resolve {
        std::string MessageId;
        std::string Endpoint;
    };
    struct Fetch {
        std::string Endpoint;
        std::uint32_t Responder = 0;  // the endpoint is this responder's own: both name it
        HttpTarget Target;
    };
    struct Steps {
        std::vector<Resolve> Resolves;
        std::vector<Fetch> Fetches;
    };

    explicit WsdBrowser(std::string probeId);
    const std::string& ProbeId() const { return m_probeId; }

    // A datagram from an on-link responder (source, arrival interface). Unknown or unrelated messages teach nothing.
    Steps Take(std::string_view xml, std::uint32_t source, unsigned arrivalIndex);
    // The metadata answer of a fetch, nullopt when it failed. Returns the fetches a failed one made room for.
    std::vector<Fetch> Named(const Fetch& fetch, const std::optional<std::string>& getResponse,
                             const std::string& getId);

    std::vector<BrowsedName> Names() const;

private:
    struct Endpoint {
        unsigned Interface = 0;
        std::string ResolveId;
        bool Fetching = false;            // its metadata address is known
        std::optional<HttpTarget> Waiting;  // known, but its responder's fetch places are taken
        bool Placed = false;              // holds one of its responder's fetch places
        std::u16string Name;
        std::size_t Order = 0;  // when it came
    };
    // An endpoint's address is only what its responder says it is: two responders naming the same address are
    // two endpoints, so one cannot rename or hide the other.
    using Key = std::pair<std::uint32_t, std::string>;  // responder, endpoint address
    std::string m_probeId;
    std::map<Key, Endpoint> m_endpoints;
    std::map<std::uint32_t, std::size_t> m_perResponder;
    std::map<std::uint32_t, std::size_t> m_fetchPlaces;
    std::size_t m_arrivals = 0;
    std::optional<Fetch> FetchFor(const Key& key, Endpoint& endpoint, const WsdMatch& match);
    // Room for one more endpoint of responder; false when it has its share.
    bool MakeRoomFor(std::uint32_t responder);
    // The fetch for an endpoint whose metadata address is known, when its responder has a fetch place free.
    std::optional<Fetch> Place(const Key& key, Endpoint& endpoint, const HttpTarget& target);
};

}  // namespace platform::net
