// TODO(core): datagram ICMP socket with raw fallback.
#include "platform/linux/IcmpEcho.h"

namespace platform::sys {

std::uint32_t SendEcho(std::uint32_t, const std::string&, EchoReplyBuffer& reply, int)
{
    reply.Status = EchoGeneralFailure;
    return 0;
}

}  // namespace platform::sys
