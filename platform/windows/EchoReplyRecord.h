// What IcmpCreateFile and IcmpSendEcho answered, as plain data, and what the program makes of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Platform.h"

namespace platform::win {

// The fields of ICMP_ECHO_REPLY, copied out of the service's buffer; its pointers mean nothing once copied.
struct IcmpReplyRecord {
    std::uint32_t Address = 0;  // network order
    std::uint32_t Status = 0;
    std::uint32_t RoundTripTime = 0;
    std::uint16_t DataSize = 0;
    std::uint16_t Reserved = 0;
    std::uint8_t Ttl = 0;
    std::uint8_t Tos = 0;
    std::uint8_t Flags = 0;
    std::uint8_t OptionsSize = 0;
    std::vector<std::uint8_t> Data;  // the reply's data, as much of it as the buffer held
};

// One echo through the ICMP service.
struct IcmpEchoCall {
    bool Opened = true;           // IcmpCreateFile gave a handle
    std::uint32_t Replies = 0;    // IcmpSendEcho's return
    std::uint32_t LastError = 0;  // GetLastError after a failed IcmpCreateFile or an IcmpSendEcho that gave 0
    IcmpReplyRecord Reply;        // read only when Replies is not 0
};

// The IP_* status range of the ICMP service (IP_BUF_TOO_SMALL .. IP_GENERAL_FAILURE); 0 is IP_SUCCESS.
constexpr std::uint32_t IpStatusFirst = 11001;
constexpr std::uint32_t IpStatusLast = 11050;

// Neither the unspecified address nor a request bigger than the service takes is sent.
bool EchoWorthSending(std::uint32_t destination, std::size_t requestSize);

// Where the reply's data starts in the service's reply buffer (buffer, bufferSize): its offset, when the reply's data
// pointer points into the buffer and all its dataSize bytes lie inside; nullopt for a null or stray pointer or a size
// that runs past the end, whose bytes are not to be read.
std::optional<std::size_t> ReplyDataOffset(std::uintptr_t buffer, std::size_t bufferSize, std::uintptr_t data,
                                           std::size_t dataSize);

// The EchoStatus a GetLastError value stands for.
std::uint32_t EchoStatusOfError(std::uint32_t lastError);

// Writes what the call learnt into reply, as the seam promises: every field an answer carries when one came
// (returns 1), otherwise only Status (returns 0).
std::uint32_t TakeEchoCall(const IcmpEchoCall& call, EchoReplyBuffer& reply);

}  // namespace platform::win
