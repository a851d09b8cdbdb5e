// Per-host probes: sockets start-up, forward and reverse resolution, and the ICMP echo.
#pragma once

#include <cstdint>

#include <QString>

#include "platform/Platform.h"

namespace modIP {

// The record an echo reply is received into; the window keeps one for its whole life.
using EchoReply = platform::EchoReplyBuffer;

bool StartSockets(platform::Platform& os, QString& errorText);
void StopSockets(platform::Platform& os);
int LowByte(std::uint16_t value);
int HighByte(std::uint16_t value);

// Dotted address of name's first IPv4 address (the local host when name is empty), or empty.
QString ResolveHostAddress(platform::Platform& os, const QString& name, QString& errorText);
// Dotted address of an entry of the last neighbourhood enumeration, as the host that announced it gave it, or empty.
QString ResolveServerAddress(platform::Platform& os, std::uint32_t entry);
// The host name of a dotted address, or empty.
QString ResolveAddressName(platform::Platform& os, const QString& address);
// The same, telling which service gave the name (None when the result is empty).
QString ResolveAddressName(platform::Platform& os, const QString& address, platform::NameSource& source);
// What the user knows the adapter holding the dotted own address by ("Ethernet"), or empty.
QString AdapterLabel(platform::Platform& os, const QString& address);
// 0 exactly when the host answered the echo.
std::int32_t EchoHost(platform::Platform& os, const QString& address, EchoReply& reply);

}  // namespace modIP
