// WSAStartup and WSACleanup; what the grant means is decided in WinsockGrant.
#include "platform/windows/Sockets.h"

#include <winsock2.h>

#include "platform/windows/WinsockGrant.h"

namespace platform::win {

// WSADATA is only filled when WSAStartup returns 0, so Version and MaxSockets are copied only
// then; on a failure GrantFrom sees the record's defaults next to the error.
SocketsGrant StartupSockets(std::uint16_t requestedVersion)
{
    WSADATA data{};
    WsaStartupRecord record;
    record.Result = ::WSAStartup(requestedVersion, &data);
    if (record.Result == 0) {
        record.Version = data.wVersion;
        record.MaxSockets = data.iMaxSockets;
    }
    return GrantFrom(record);
}

int CleanupSockets()
{
    const int returned = ::WSACleanup();
    // WSAGetLastError is asked only when WSACleanup failed, so a successful clean-up passes 0 as
    // its error.
    return CleanupResult(returned, returned == 0 ? 0 : ::WSAGetLastError());
}

WinsockSession::WinsockSession()
{
    WSADATA data{};
    // A failed start-up leaves m_started false, so the destructor never calls WSACleanup for a
    // start-up Winsock did not count.
    m_started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

WinsockSession::~WinsockSession()
{
    if (m_started)
        ::WSACleanup();
}

}  // namespace platform::win
