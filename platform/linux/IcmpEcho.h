// One ICMP echo request and its matching reply.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace platform::sys {

std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, EchoReplyBuffer& reply,
                       int timeoutMs);

// Which kind of socket the last SendEcho on this thread used; lets the lab tests see both paths run.
enum class EchoPath { None, Datagram, Raw };
EchoPath LastEchoPath();
const char* EchoPathName(EchoPath path);

}  // namespace platform::sys
