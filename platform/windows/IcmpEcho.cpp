// IcmpCreateFile, IcmpSendEcho and IcmpCloseHandle: the service needs no privilege. The ICMP_ECHO_REPLY it
// writes is copied field by field into a plain record; what that record means is decided in EchoReplyRecord.
#include "platform/windows/IcmpEcho.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/windows/EchoReplyRecord.h"

namespace platform::win {

namespace {

// Besides one reply with the data echoed, the service wants room for an ICMP error quoting the request
// (8 bytes) and for an IO_STATUS_BLOCK (two pointers).
std::size_t ReplyRoom(std::size_t requestSize)
{
    return sizeof(ICMP_ECHO_REPLY) + requestSize + 8 + 2 * sizeof(void*);
}

IcmpReplyRecord RecordOf(const std::vector<unsigned char>& buffer)
{
    const auto& reply = *reinterpret_cast<const ICMP_ECHO_REPLY*>(buffer.data());
    IcmpReplyRecord record;
    record.Address = reply.Address;
    record.Status = reply.Status;
    record.RoundTripTime = reply.RoundTripTime;
    record.DataSize = reply.DataSize;
    record.Reserved = reply.Reserved;
    record.Ttl = reply.Options.Ttl;
    record.Tos = reply.Options.Tos;
    record.Flags = reply.Options.Flags;
    record.OptionsSize = reply.Options.OptionsSize;
    // The data pointer points into the buffer; anything else is not believed.
    const std::optional<std::size_t> data =
        ReplyDataOffset(reinterpret_cast<std::uintptr_t>(buffer.data()), buffer.size(),
                        reinterpret_cast<std::uintptr_t>(reply.Data), reply.DataSize);
    if (data)
        record.Data.assign(buffer.begin() + *data, buffer.begin() + *data + reply.DataSize);
    return record;
}

}  // namespace

std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, EchoReplyBuffer& reply,
                       int timeoutMs)
{
    if (!EchoWorthSending(destination, requestData.size())) {
        reply.Status = EchoGeneralFailure;
        return 0;
    }
    IcmpEchoCall call;
    HANDLE handle = ::IcmpCreateFile();
    if (handle == INVALID_HANDLE_VALUE) {
        call.Opened = false;
        call.LastError = ::GetLastError();
        return TakeEchoCall(call, reply);
    }
    std::vector<unsigned char> buffer(ReplyRoom(requestData.size()));
    std::string request = requestData;  // the service takes the data through a pointer to non-const
    call.Replies = ::IcmpSendEcho(handle, destination, request.data(), static_cast<WORD>(request.size()), nullptr,
                                  buffer.data(), static_cast<DWORD>(buffer.size()),
                                  static_cast<DWORD>(timeoutMs > 0 ? timeoutMs : 0));
    if (call.Replies == 0)
        call.LastError = ::GetLastError();
    else
        call.Reply = RecordOf(buffer);
    ::IcmpCloseHandle(handle);
    return TakeEchoCall(call, reply);
}

}  // namespace platform::win
