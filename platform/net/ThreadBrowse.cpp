#include "platform/net/ThreadBrowse.h"

#include <algorithm>
#include <chrono>

#include "platform/net/SsdpBrowse.h"

namespace platform::net {

ThreadBrowse::ThreadBrowse(InterfaceList interfaces, int budgetMs)
    : m_browse(std::async(std::launch::async, [interfaces = std::move(interfaces), budgetMs] {
          // The SSDP search keeps to the same deadline beside the neighbourhood's browse, so the names it adds
          // cost the browse no time.
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(budgetMs, 0));
          auto ssdp = std::async(std::launch::async, [&interfaces, deadline] { return BrowseSsdp(interfaces, deadline); });
          Neighbourhood neighbourhood = BrowseNeighbourhood(interfaces, budgetMs);
          const SsdpBrowseResult described = ssdp.get();
          neighbourhood.Names.insert(neighbourhood.Names.end(), described.Names.begin(), described.Names.end());
          return neighbourhood;
      }))
{
}

// The browse holds sockets and its thread until its deadline; leaving them to run past their owner would let them
// outlive the program's own shutdown.
ThreadBrowse::~ThreadBrowse()
{
    if (m_browse.valid())
        m_browse.wait();
}

std::optional<std::vector<BrowsedName>> ThreadBrowse::Names()
{
    if (!m_names && m_browse.valid() && m_browse.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_names = m_browse.get().Names;
    return m_names;
}

}  // namespace platform::net
