// One host name a neighbourhood browse found, with where it came from and how to reach it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/NameSource.h"

namespace platform::net {

struct BrowsedName {
    std::u16string Name;                   // display text
    NameSource Source = NameSource::DnsSdBrowse;
    std::uint32_t Responder = 0;           // the address that announced it, network order
    unsigned Interface = 0;                // the interface the announcement came in on
    std::optional<std::uint32_t> Address;  // from the browse itself, on that interface's subnet
    std::string MdnsName;                  // DNS-SD: the SRV target as announced (presentation form)
    bool Confirmed = false;                // the responder itself vouched for it, asked at its own address
    // Its own name, as it answers for its own address (the PTR of its reverse name, or its WS-Discovery metadata
    // fetched from it): of what a responder confirms, the one thing nobody can have asked it about in its name.
    bool Own = false;
};

}  // namespace platform::net
