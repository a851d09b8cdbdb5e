// The real platform, remembering what the probes' last echo and hardware-address calls got from it.
#pragma once

#include "platform/linux/IcmpEcho.h"
#include "platform/linux/LinuxPlatform.h"

// Each override calls LinuxPlatform's own function and keeps what it returned in a public field
// before handing it back. A probe that only sees the result through modIP or modMac can then still
// be checked afterwards. The fields hold the latest call's values only.
class RecordingPlatform : public platform::sys::LinuxPlatform {
public:
    std::uint32_t LastEchoReplies = 0;
    platform::sys::EchoPath LastEchoPath = platform::sys::EchoPath::None;
    std::uint32_t LastArpResult = 0;

    std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData,
                           platform::EchoReplyBuffer& reply, int timeoutMs) override
    {
        LastEchoReplies = LinuxPlatform::SendEcho(destination, requestData, reply, timeoutMs);
        // Copied from platform::sys::LastEchoPath() as soon as the base SendEcho has returned.
        LastEchoPath = platform::sys::LastEchoPath();
        return LastEchoReplies;
    }

    std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                          std::uint32_t& length) override
    {
        LastArpResult = LinuxPlatform::SendArp(destination, mac, length);
        return LastArpResult;
    }
};
