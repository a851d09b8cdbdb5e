// A neighbourhood browse that runs on while its caller goes on with other work: the sweep starts one before its first
// address, so the names it brings cost the sweep no time of its own.
#pragma once

#include <optional>
#include <vector>

#include "platform/net/BrowsedName.h"

namespace platform {

class BackgroundBrowse {
public:
    // Waits for the browse to end, which its own time limit bounds.
    virtual ~BackgroundBrowse() = default;
    // The names the neighbourhood scan's browse would list, confirmed and shared out as it shares them, then the names
    // UPnP devices give in their descriptions (NameSource::Ssdp, never listed as neighbours), each with the address
    // that announced it and the address it was found at; nullopt while the browse still runs. Never blocks.
    virtual std::optional<std::vector<net::BrowsedName>> Names() = 0;
};

}  // namespace platform
