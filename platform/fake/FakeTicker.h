// A ticker that fires on the fake clock's schedule.
#pragma once

#include "platform/Ticker.h"

namespace platform {

class FakePlatform;

class FakeTicker : public Ticker {
public:
    explicit FakeTicker(FakePlatform& owner);
    ~FakeTicker() override;

    void SetHandler(std::function<void()> handler) override;
    void SetInterval(int ms) override;
    void SetEnabled(bool enabled) override;
    bool Enabled() const override;

    double NextDue() const { return m_nextDue; }
    // Runs the handler unless it is already running: a timer never re-enters its own handler.
    void Fire();

private:
    FakePlatform& m_owner;
    std::function<void()> m_handler;
    int m_interval = 0;
    bool m_enabled = false;
    bool m_running = false;
    double m_nextDue = 0;
};

}  // namespace platform
