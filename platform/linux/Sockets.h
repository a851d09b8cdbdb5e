// Sockets start-up and clean-up: Linux sockets need neither, so this reports what the stack offers.
#pragma once

#include "platform/Platform.h"

namespace platform::sys {

SocketsGrant StartupSockets(std::uint16_t requestedVersion);
int CleanupSockets();

}  // namespace platform::sys
