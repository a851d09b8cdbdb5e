// NetServerEnum's buffer is the service's and goes back with NetApiBufferFree on every path.
#include "platform/windows/ServerEnum.h"

#include <windows.h>
#include <lm.h>

#include "platform/windows/WideCalls.h"

namespace platform::win {

ServerEnumRecord ReadServerList()
{
    LPBYTE buffer = nullptr;
    DWORD read = 0;
    DWORD total = 0;
    DWORD resume = 0;
    ServerEnumRecord record;
    record.Result = ::NetServerEnum(nullptr, 100, &buffer, MAX_PREFERRED_LENGTH, &read, &total, SV_TYPE_ALL, nullptr,
                                    &resume);
    // ERROR_MORE_DATA delivers records too; the join decides what they count for.
    if (buffer && (record.Result == NERR_Success || record.Result == ERROR_MORE_DATA)) {
        const auto* servers = reinterpret_cast<const SERVER_INFO_100*>(buffer);
        for (DWORD i = 0; i < read; ++i)
            record.Names.emplace_back(FromWide(servers[i].sv100_name));
    }
    if (buffer)
        ::NetApiBufferFree(buffer);
    return record;
}

}  // namespace platform::win
