// Winsock start-up and clean-up, for the probes' brackets and for the room's own use.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace platform::win {

SocketsGrant StartupSockets(std::uint16_t requestedVersion);
int CleanupSockets();

// Winsock 2.2 for as long as the platform lives: the resolver, the browse and the name services use sockets
// outside the probes' brackets too. Winsock counts start-ups, so the brackets nest inside this one.
class WinsockSession {
public:
    WinsockSession();
    ~WinsockSession();
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;

private:
    bool m_started = false;
};

}  // namespace platform::win
