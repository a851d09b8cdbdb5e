// QTimer never re-enters a slot that is still running, which the result display relies on.
#include "platform/qt/QtTicker.h"

namespace platform::qt {

QtTicker::QtTicker()
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_handler)
            m_handler();
    });
}

void QtTicker::SetHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void QtTicker::SetInterval(int ms)
{
    m_timer.setInterval(ms);
}

void QtTicker::SetEnabled(bool enabled)
{
    if (enabled && !m_timer.isActive())
        m_timer.start();
    else if (!enabled)
        m_timer.stop();
}

bool QtTicker::Enabled() const
{
    return m_timer.isActive();
}

}  // namespace platform::qt
