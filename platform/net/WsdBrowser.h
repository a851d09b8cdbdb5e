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
    // Endpoints a responder answered for with a metadata address of its own (in its match or its ResolveMatch):
    // each costs a metadata fetch, so one browse keeps at most this many, and some per responder; a responder new to
    // a full browse takes the place of the latest endpoint of the responder that has most, so every responder gets
    // at least one.
    static constexpr std::size_t MaxEndpoints = 128;
    static constexpr std::size_t MaxEndpointsPerResponder = 16;
    // Endpoints matched without an address wait for the answer to a Resolve; they cost a multicast datagram each and
    // take no endpoint place, as anyone can write such a match with any source: what others write with a
    // responder's source cannot take the places of what it answers for itself. Shared out the same way.
    static constexpr std::size_t MaxResolves = 256;
    static constexpr std::size_t MaxResolvesPerResponder = 64;
    // A responder's fetches, running or named. A fetch that fails gives its place to the next endpoint waiting for
    // one.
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
        std::optional<HttpTarget> Waiting;  // known, but its responder's fetch places are taken
        bool Placed = false;              // holds one of its responder's fetch places
        std::u16string Name;
        std::size_t Order = 0;  // when it came
    };
    struct PendingResolve {
        unsigned Interface = 0;
        std::string MessageId;
        std::size_t Order = 0;
    };
    // An endpoint's address is only what its responder says it is: two responders naming the same address are
    // two endpoints, so one cannot rename or hide the other.
    using Key = std::pair<std::uint32_t, std::string>;  // responder, endpoint address
    // One of the two fairly shared tables: what it holds and how many of it each responder has.
    template <typename Entry>
    struct Shared {
        std::map<Key, Entry> Entries;
        std::map<std::uint32_t, std::size_t> PerResponder;
    };
    std::string m_probeId;
    Shared<Endpoint> m_endpoints;
    Shared<PendingResolve> m_resolves;
    std::map<std::uint32_t, std::size_t> m_fetchPlaces;
    std::size_t m_arrivals = 0;
    // Room in table for one more entry of responder, at most cap in all and perResponder each: false when it has
    // its share; when the table is full, the latest entry of the responder that has most goes, unless that has no
    // more than this one would.
    template <typename Entry>
    bool MakeRoomFor(Shared<Entry>& table, std::uint32_t responder, std::size_t cap, std::size_t perResponder);
    // A new endpoint the responder answered for with a metadata address of its own; its fetch if it gets a place.
    std::optional<Fetch> AddEndpoint(const Key& key, unsigned arrivalIndex, const HttpTarget& target);
    // The fetch for an endpoint whose metadata address is known, when its responder has a fetch place free.
    std::optional<Fetch> Place(const Key& key, Endpoint& endpoint, const HttpTarget& target);
};

}  // namespace platform::net
