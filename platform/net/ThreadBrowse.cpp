#include "platform/net/ThreadBrowse.h"

#include <chrono>

namespace platform::net {

ThreadBrowse::ThreadBrowse(InterfaceList interfaces, int budgetMs)
    : m_browse(std::async(std::launch::async, [interfaces = std::move(interfaces), budgetMs] {
          return BrowseNeighbourhood(interfaces, budgetMs);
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
