// The window's repeating timer on Qt's event loop.
#pragma once

#include <QTimer>

#include "platform/Ticker.h"

namespace platform::qt {

class QtTicker : public Ticker {
public:
    QtTicker();
    void SetHandler(std::function<void()> handler) override;
    void SetInterval(int ms) override;
    void SetEnabled(bool enabled) override;
    bool Enabled() const override;

private:
    QTimer m_timer;
    std::function<void()> m_handler;
};

}  // namespace platform::qt
