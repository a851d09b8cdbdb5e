// One echo request and the wait for its answer, over any EchoSocket: Linux's ICMP sockets, or a scripted one.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "platform/linux/EchoSocket.h"
#include "platform/net/EchoMatch.h"

namespace platform::sys {

// Sends request on socket and waits up to timeoutMs for its reply or an error about it. Returns 1 when the
// reply came, with every field of reply the echo knows written (Status 0 included); 0 otherwise, with the
// EchoStatus of the failure in reply.Status.
std::uint32_t ExchangeEcho(EchoSocket& socket, const net::EchoRequest& request, EchoReplyBuffer& reply, int timeoutMs);

}  // namespace platform::sys
