// One ICMP echo request and its matching reply.
#pragma once

#include "platform/Platform.h"

namespace platform::sys {

std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, EchoReplyBuffer& reply,
                       int timeoutMs);

}  // namespace platform::sys
