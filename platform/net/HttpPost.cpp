// A non-blocking socket and poll() against one deadline, so a peer that accepts and then stalls costs no more.
#include "platform/net/HttpPost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/net/Descriptor.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/InetAddr.h"

namespace platform::net {

namespace {

// Waits for events on fd until the deadline; false when it passed or the socket failed.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd one{fd, events, 0};
        const int ready = ::poll(&one, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && (one.revents & (events | POLLHUP | POLLERR));
    }
}

}  // namespace

std::optional<std::string> PostSoap(std::uint32_t address, std::uint16_t port, const std::string& path,
                                    const std::string& body, std::chrono::steady_clock::time_point deadline)
{
    Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.Get() < 0)
        return std::nullopt;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = htons(port);
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)
        return std::nullopt;
    if (!WaitFor(socket.Get(), POLLOUT, deadline))
        return std::nullopt;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return std::nullopt;

    const std::string request = "POST " + path + " HTTP/1.1\r\nHost: " + DottedText(address) + ":" +
                                std::to_string(port) +
                                "\r\nContent-Type: application/soap+xml\r\nConnection: close\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    std::size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = ::send(socket.Get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return std::nullopt;
        if (!WaitFor(socket.Get(), POLLOUT, deadline))
            return std::nullopt;
    }

    std::string received;
    std::string answer;
    char chunk[4096];
    while (true) {
        const ssize_t n = ::recv(socket.Get(), chunk, sizeof chunk, 0);
        const bool closed = n == 0;
        if (n > 0)
            received.append(chunk, static_cast<std::size_t>(n));
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return std::nullopt;
        if (n >= 0) {
            switch (ReadHttpResponse(received, closed, answer)) {
            case HttpState::Done:
                return answer;
            case HttpState::Failed:
                return std::nullopt;
            case HttpState::Incomplete:
                break;
            }
        }
        if (received.size() > MaxHttpHead + MaxHttpBody + 64 * 1024)
            return std::nullopt;
        if (n < 0 && !WaitFor(socket.Get(), POLLIN, deadline))
            return std::nullopt;
    }
}

}  // namespace platform::net
