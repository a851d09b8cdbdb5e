// Every step (connect, send, each read) waits against the one deadline, so a peer that accepts and then stalls
// costs no more than one that never answers; what comes past the caps ends the exchange at once rather than being
// read to the end.
#include "platform/net/HttpExchange.h"

#include <algorithm>

#include "platform/net/HttpResponse.h"
#include "platform/net/SocketIo.h"

namespace platform::net {

std::optional<std::string> ExchangeHttp(std::uint32_t address, std::uint16_t port, const std::string& request,
                                        std::size_t maxBody, std::chrono::steady_clock::time_point deadline)
{
    maxBody = std::min(maxBody, MaxHttpBody);
    QTcpSocket socket;
    StartTcpConnection(socket, address, port);
    if (WaitConnected(socket, deadline) != WaitResult::Ready)
        return std::nullopt;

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
            if (answer.size() > maxBody)
                return std::nullopt;
            return answer;
        case HttpState::Failed:
            return std::nullopt;
        case HttpState::Incomplete:
            break;
        }
        // Chunk sizes and their line ends come on top of the body itself.
        if (closed || received.size() > MaxHttpHead + maxBody + 64 * 1024)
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
