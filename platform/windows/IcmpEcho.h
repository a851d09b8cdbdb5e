// One ICMP echo request through the system's ICMP service.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace platform::win {

std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, EchoReplyBuffer& reply,
                       int timeoutMs);

}  // namespace platform::win
