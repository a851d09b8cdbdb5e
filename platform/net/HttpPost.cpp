// Every step (connect, send, each read) waits against the one deadline, so a peer that accepts and then stalls
// costs no more than one that never answers.
#include "platform/net/HttpPost.h"

#include "platform/net/HttpResponse.h"
#include "platform/net/InetAddr.h"
#include "platform/net/SocketIo.h"

namespace platform::net {

std::optional<std::string> PostSoap(std::uint32_t address, std::uint16_t port, const std::string& path,
                                    const std::string& body, std::chrono::steady_clock::time_point deadline)
{
    QTcpSocket socket;
    StartTcpConnection(socket, address, port);
    if (WaitConnected(socket, deadline) != WaitResult::Ready)
        return std::nullopt;

    const std::string request = "POST " + path + " HTTP/1.1\r\nHost: " + DottedText(address) + ":" +
                                std::to_string(port) +
                                "\r\nContent-Type: application/soap+xml\r\nConnection: close\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    if (socket.write(request.data(), static_cast<qint64>(request.size())) != static_cast<qint64>(request.size()))
        return std::nullopt;
    while (socket.bytesToWrite() > 0)
        if (WaitWritten(socket, deadline) != WaitResult::Ready)
            return std::nullopt;

    std::string received;
    std::string answer;
    bool closed = false;
    while (true) {
        const QByteArray chunk = socket.readAll();
        received.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        switch (ReadHttpResponse(received, closed, answer)) {
        case HttpState::Done:
            return answer;
        case HttpState::Failed:
            return std::nullopt;
        case HttpState::Incomplete:
            break;
        }
        if (closed || received.size() > MaxHttpHead + MaxHttpBody + 64 * 1024)
            return std::nullopt;
        switch (WaitReadable(socket, deadline)) {
        case WaitResult::Ready:
            break;
        case WaitResult::Deadline:
            return std::nullopt;
        case WaitResult::Failed:
            // The peer's close ends a body without a length; Qt keeps what came before it for reading. A reset or
            // any other error is no answer.
            if (socket.error() != QAbstractSocket::RemoteHostClosedError)
                return std::nullopt;
            closed = true;
            break;
        }
    }
}

}  // namespace platform::net
