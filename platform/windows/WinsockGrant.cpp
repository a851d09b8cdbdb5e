// The grant's mapping from WSADATA.
#include "platform/windows/WinsockGrant.h"

namespace platform::win {

SocketsGrant GrantFrom(const WsaStartupRecord& record)
{
    SocketsGrant grant;
    grant.Result = record.Result;
    if (record.Result != 0)
        return grant;  // the record was not filled
    grant.Version = record.Version;
    const int major = record.Version & 0xFF;
    grant.MaxSockets = major >= 2 ? UnlimitedSockets : static_cast<std::int16_t>(record.MaxSockets);
    return grant;
}

int CleanupResult(int returned, int lastError)
{
    if (returned == 0)
        return 0;
    return lastError != 0 ? lastError : -1;  // SOCKET_ERROR when the stack gave no reason
}

}  // namespace platform::win
