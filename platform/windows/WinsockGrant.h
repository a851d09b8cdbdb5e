// What the program is told of a Winsock start-up and clean-up.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace platform::win {

// The fields of WSADATA the grant depends on, with WSAStartup's return.
struct WsaStartupRecord {
    int Result = 0;
    std::uint16_t Version = 0;      // wVersion: low byte major, high byte minor
    std::uint16_t MaxSockets = 0;   // iMaxSockets as the record holds it
};

// Winsock 2 and later leave iMaxSockets meaningless (Windows writes 0 there): there is no per-process limit
// besides memory, so such a grant reports the most the 16-bit count can say. A 1.x stack's own count stands.
constexpr std::int16_t UnlimitedSockets = 32767;

SocketsGrant GrantFrom(const WsaStartupRecord& record);

// WSACleanup's return and WSAGetLastError after it: 0, or the error (never 0) when it failed.
int CleanupResult(int returned, int lastError);

}  // namespace platform::win
