// Fake-clock ticker.
#include "platform/fake/FakeTicker.h"

#include "platform/fake/FakePlatform.h"

namespace platform {

FakeTicker::FakeTicker(FakePlatform& owner) : m_owner(owner)
{
    m_owner.Register(this);
}

FakeTicker::~FakeTicker()
{
    m_owner.Unregister(this);
}

void FakeTicker::SetHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void FakeTicker::SetInterval(int ms)
{
    m_interval = ms;
}

void FakeTicker::SetEnabled(bool enabled)
{
    // Only a switch from disabled to enabled sets the due time: with NowMs 100 and interval 50 it
    // becomes 150. Enabling again while already enabled keeps the schedule.
    if (enabled && !m_enabled)
        m_nextDue = m_owner.NowMs + m_interval;
    m_enabled = enabled;
}

bool FakeTicker::Enabled() const
{
    return m_enabled;
}

void FakeTicker::Fire()
{
    // The due time moves on before the handler runs, and even when the run is skipped. An interval
    // of zero or less still moves it on by 1.
    m_nextDue += m_interval > 0 ? m_interval : 1;
    if (m_running || !m_handler)
        return;
    m_running = true;
    m_handler();
    m_running = false;
}

}  // namespace platform
