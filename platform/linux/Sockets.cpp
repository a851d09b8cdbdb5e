// The BSD socket API is always there; the only real limit on sockets is the descriptor limit.
#include "platform/linux/Sockets.h"

#include <sys/resource.h>

#include <algorithm>

namespace platform::sys {

SocketsGrant StartupSockets(std::uint16_t requestedVersion)
{
    SocketsGrant grant;
    // Grant what was asked for when it is 1.1 or more; 2.2 is what a modern stack offers otherwise.
    const int major = requestedVersion & 0xFF;
    const int minor = (requestedVersion >> 8) & 0xFF;
    grant.Version = (major > 1 || (major == 1 && minor >= 1)) ? requestedVersion : 0x0202;
    rlimit limit{};
    long count = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        count = static_cast<long>(limit.rlim_cur);
    grant.MaxSockets = static_cast<std::int16_t>(std::clamp<long>(count, 0, 32767));
    grant.Result = 0;
    return grant;
}

int CleanupSockets()
{
    return 0;
}

}  // namespace platform::sys
