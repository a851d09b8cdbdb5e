// A repeating timer the window owns; behind the seam so tests can tick it on a fake clock.
#pragma once

#include <functional>

namespace platform {

class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void SetHandler(std::function<void()> handler) = 0;
    virtual void SetInterval(int ms) = 0;
    // Enabling a running ticker leaves its schedule alone, as a timer control does.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

}  // namespace platform
