/*
 * Builds an HTTP/1.1 POST carrying a SOAP body and hands it to ExchangeHttp, which owns
 * connecting, the deadline and the size caps.
 */
#include "platform/net/HttpPost.h"

#include "platform/net/HttpExchange.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/InetAddr.h"

namespace platform::net {

std::optional<std::string> PostSoap(std::uint32_t address, std::uint16_t port, const std::string& path,
                                    const std::string& body, std::chrono::steady_clock::time_point deadline)
{
    // Content-Length is the body's byte count, so a 312-byte body sends "Content-Length: 312" and
    // the peer knows where the request ends.
    const std::string request = "POST " + path + " HTTP/1.1\r\nHost: " + DottedText(address) + ":" +
                                std::to_string(port) +
                                "\r\nContent-Type: application/soap+xml\r\nConnection: close\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    // No caller limit is taken here, so the answer body is bounded only by MaxHttpBody.
    return ExchangeHttp(address, port, request, MaxHttpBody, deadline);
}

}  // namespace platform::net
