// libFuzzer target: any received message through both echo reply matchers. Only our request's reply from the
// probed host may count as a reply, and only an error quoting our request as an error.
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/net/EchoMatch.h"

using namespace platform::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const EchoRequest request{inet_addr("198.18.7.21"), 0x4242, 0x0107, "EchoThis"};
    const EchoVerdict raw = MatchRawPacket(data, size, request);
    if (raw.What == EchoVerdict::Reply && (raw.Source != request.Destination || raw.Data != request.Data))
        std::abort();
    if (raw.What == EchoVerdict::Error && raw.Status == 0)
        std::abort();
    // A ping socket hands over the ICMP message alone; the sender comes from the socket address.
    const EchoVerdict ping = MatchPingSocketMessage(data, size, request.Destination, request);
    if (ping.What == EchoVerdict::Error || (ping.What == EchoVerdict::Reply && ping.Data != request.Data))
        std::abort();
    (void)InternetChecksum(data, size);
    return 0;
}
