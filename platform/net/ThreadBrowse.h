// The neighbourhood browse on a thread of its own, for a caller that must not wait on it, with an SSDP search beside
// it whose names (of devices that answer nothing else) follow the browse's.
#pragma once

#include <future>

#include "platform/BackgroundBrowse.h"
#include "platform/net/Neighbourhood.h"

namespace platform::net {

class ThreadBrowse : public BackgroundBrowse {
public:
    // Browses interfaces for at most budgetMs; the interfaces are read by the caller, on its own thread.
    ThreadBrowse(InterfaceList interfaces, int budgetMs);
    ~ThreadBrowse() override;
    std::optional<std::vector<BrowsedName>> Names() override;

private:
    std::future<Neighbourhood> m_browse;
    std::optional<std::vector<BrowsedName>> m_names;
};

}  // namespace platform::net
