// The wait loop ends on the first message that is ours, an error about our request, or the deadline; everything
// else a socket hands over (other pings, stale replies, our own request looped back) is read and dropped. What the
// socket held when the deadline passed is still read.
#include "platform/linux/EchoExchange.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/net/Bytes.h"

namespace platform::sys {

using net::EchoRequest;
using net::EchoVerdict;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kIcmpHeader = 8;

// Past its deadline the wait still reads what the socket already holds, this many messages at most: a reply that
// came in time but found this process not running (a loaded machine) is a reply, and a stream of other messages
// (spoofed replies to a ping socket's identifier) cannot hold the probe.
constexpr int kLateLooks = 16;

// The echo status a local socket error stands for.
std::uint32_t StatusOfErrno(int error)
{
    switch (error) {
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return EchoHostUnreachable;
    case ENETUNREACH:
    case ENETDOWN:
        return EchoNetUnreachable;
    default:
        return EchoGeneralFailure;
    }
}

// The kernel queues our own request with the error; only its sequence tells it is this request's.
EchoVerdict VerdictOfQueuedError(const QueuedEchoError& error, const EchoRequest& request)
{
    EchoVerdict verdict;
    if (error.Request.size() < kIcmpHeader || net::Read16(error.Request.data() + 6) != request.Sequence)
        return verdict;
    verdict.What = EchoVerdict::Error;
    verdict.Status =
        error.FromIcmp ? net::StatusOfIcmpError(error.IcmpType, error.IcmpCode) : StatusOfErrno(error.LocalError);
    return verdict;
}

EchoVerdict VerdictOfArrival(const EchoArrival& arrival, EchoSocket::Kind kind, const EchoRequest& request)
{
    if (kind == EchoSocket::Kind::Raw)
        return net::MatchRawPacket(arrival.Bytes.data(), arrival.Bytes.size(), request);
    EchoVerdict verdict =
        net::MatchPingSocketMessage(arrival.Bytes.data(), arrival.Bytes.size(), arrival.Source, request);
    verdict.Ttl = arrival.Ttl;
    verdict.Tos = arrival.Tos;
    return verdict;
}

bool IsTransient(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// Every field the echo knows is written, Status too: the caller's record still holds the previous probe's.
void FillReply(EchoReplyBuffer& reply, const EchoVerdict& verdict, Clock::duration elapsed)
{
    reply.Address = verdict.Source;
    reply.Status = EchoSuccess;
    reply.RoundTripTime =
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    reply.DataSize = static_cast<std::uint16_t>(verdict.Data.size());
    reply.Ttl = verdict.Ttl;
    reply.Tos = verdict.Tos;
    reply.Flags = 0;
    reply.OptionsSize = 0;
    std::memcpy(reply.Data.data(), verdict.Data.data(), std::min(verdict.Data.size(), reply.Data.size()));
}

}  // namespace

std::uint32_t ExchangeEcho(EchoSocket& socket, const EchoRequest& request, EchoReplyBuffer& reply, int timeoutMs)
{
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const auto kind = socket.Type();
    const auto message = net::EchoRequestMessage(request, kind == EchoSocket::Kind::Raw);
    if (const int error = socket.Send(request.Destination, message)) {
        reply.Status = StatusOfErrno(error);
        return 0;
    }
    for (int lateLooks = 0;;) {
        if (Clock::now() >= deadline && ++lateLooks > kLateLooks) {
            reply.Status = EchoTimedOut;
            return 0;
        }
        EchoVerdict verdict;
        switch (socket.Wait(deadline)) {
        case EchoSocket::Ready::Deadline:
            reply.Status = EchoTimedOut;
            return 0;
        case EchoSocket::Ready::Failed:
            reply.Status = EchoGeneralFailure;
            return 0;
        case EchoSocket::Ready::QueuedError:
            if (const auto error = socket.ReadQueuedError())
                verdict = VerdictOfQueuedError(*error, request);
            break;
        case EchoSocket::Ready::Message: {
            int error = 0;
            if (const auto arrival = socket.Receive(error)) {
                verdict = VerdictOfArrival(*arrival, kind, request);
            } else if (!IsTransient(error)) {
                reply.Status = StatusOfErrno(error);
                return 0;
            }
            break;
        }
        }
        if (verdict.What == EchoVerdict::Reply) {
            FillReply(reply, verdict, Clock::now() - start);
            return 1;
        }
        if (verdict.What == EchoVerdict::Error) {
            reply.Status = verdict.Status;
            return 0;
        }
    }
}

}  // namespace platform::sys
