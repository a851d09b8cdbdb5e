/*
 * Builds a bare HTTP/1.1 GET for path and hands it to ExchangeHttp, which connects, sends,
 * enforces the size caps and deadline and extracts the body; "Connection: close" lets an answer
 * without a length end at the peer's close.
 */
#include "platform/net/HttpGet.h"

#include "platform/net/HttpExchange.h"
#include "platform/net/InetAddr.h"

namespace platform::net {

std::optional<std::string> GetHttp(std::uint32_t address, std::uint16_t port, const std::string& path,
                                   std::size_t maxBody, std::chrono::steady_clock::time_point deadline)
{
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + DottedText(address) + ":" +
                                std::to_string(port) + "\r\nConnection: close\r\n\r\n";
    return ExchangeHttp(address, port, request, maxBody, deadline);
}

}  // namespace platform::net
