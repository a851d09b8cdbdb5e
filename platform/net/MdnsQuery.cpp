// Each lookup opens its own sockets, asks once and waits for the first answer that passes every check.
#include "platform/net/MdnsQuery.h"

#include <algorithm>
#include <chrono>

#include <QRandomGenerator>

#include "platform/net/Bytes.h"
#include "platform/net/SocketIo.h"

namespace platform::net {

namespace {

std::chrono::steady_clock::time_point DeadlineAfter(int timeoutMs)
{
    // A zero or negative timeout gives a deadline of now, so the wait ends at once.
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
}

}  // namespace

std::uint16_t NewQueryId()
{
    // The OS's own generator: an id a forger could work out from earlier ones would be no check at all.
    return static_cast<std::uint16_t>(QRandomGenerator::system()->generate());
}

std::optional<DnsMessage> ResponseTo(std::uint16_t id, const MdnsDatagram& datagram)
{
    // A parse failure, a query rather than a response, or another id all give nullopt.
    auto message = ParseMessage(datagram.Bytes.data(), datagram.Bytes.size());
    if (!message || !message->IsResponse || message->Id != id)
        return std::nullopt;
    return message;
}

std::optional<std::uint32_t> AddressAnswer(const DnsMessage& message, std::string_view name)
{
    // Records are scanned in order, and an A record with address 0 is skipped.
    for (const auto& record : message.Records)
        if (record.Type == DnsTypeA && record.Address != 0 && SameName(record.Owner, name))
            return record.Address;
    return std::nullopt;
}

std::optional<std::string> PointerAnswer(const DnsMessage& message, std::string_view name)
{
    // PTR records with an empty target are skipped.
    for (const auto& record : message.Records)
        if (record.Type == DnsTypePtr && !record.Target.empty() && SameName(record.Owner, name))
            return record.Target;
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> MdnsResolveAddress(const InterfaceList& interfaces, const std::string& name,
                                                           int timeoutMs)
{
    // A name LocalName refuses is never asked.
    const auto asked = LocalName(name);
    if (!asked)
        return std::nullopt;
    const auto links = QueryLinks(interfaces);
    const std::uint16_t id = NewQueryId();
    MdnsSockets sockets(links);
    // When the query went out on no link, there is nothing to wait for.
    if (sockets.SendToGroup(BuildQuery(id, {{*asked, DnsTypeA}})) == 0)
        return std::nullopt;
    const auto deadline = DeadlineAfter(timeoutMs);
    // Receive gives nullopt at the deadline, which ends the loop; any datagram that fails a check
    // below is dropped and the wait goes on.
    while (const auto datagram = sockets.Receive(deadline)) {
        const auto message = ResponseTo(id, *datagram);
        if (!message)
            continue;
        // The answer must have come in on one of the queried links, because UsableNeighbour judges
        // the address against that link.
        const auto link = std::find_if(links.begin(), links.end(),
                                       [&](const MdnsLink& l) { return l.Index == datagram->ArrivalIndex; });
        if (link == links.end())
            continue;
        for (const auto& record : message->Records)
            if (record.Type == DnsTypeA && SameName(record.Owner, *asked) && UsableNeighbour(*link, record.Address))
                return AddressBytes(record.Address);
    }
    return std::nullopt;
}

bool IsLinkLocalName(const std::string& name)
{
    if (name.empty())
        return false;
    // A bare name such as "printer" counts, and "printer.local." counts once its trailing dot is
    // dropped; ".local" alone fails, since text must be longer than the suffix.
    if (name.find('.') == std::string::npos)
        return true;
    constexpr std::string_view suffix = ".local";
    std::string_view text = name;
    if (text.back() == '.')
        text.remove_suffix(1);
    return text.size() > suffix.size() && SameName(text.substr(text.size() - suffix.size()), suffix);
}

ConfirmRound ReverseNameRound(const MdnsLink& link, std::uint32_t address)
{
    return ConfirmRound({{address, link.Index, ReverseLookupName(address), DnsTypePtr}}, {link});
}

std::string ReverseNameConfirmed(const ConfirmRound& round)
{
    const auto& confirmations = round.Confirmations();
    return confirmations.empty() ? std::string() : HostNameOf(confirmations.front().HostName);
}

std::string MdnsReverseName(const InterfaceList& interfaces, std::uint32_t address, int timeoutMs)
{
    // The link asked is the first query link that OnLink puts address on; an off-link address
    // gives empty before any socket is opened.
    const auto links = QueryLinks(interfaces);
    const auto link = std::find_if(links.begin(), links.end(),
                                   [address](const MdnsLink& candidate) { return OnLink(candidate, address); });
    if (link == links.end())
        return {};
    // Asked of the host alone, never of the group: a question the whole link hears tells every host its id, port
    // and letter case, and any of them could answer in this host's name with a forged source.
    ConfirmRound round = ReverseNameRound(*link, address);
    const auto socket = OpenUdpSocketAtRandomPort();
    if (!socket)
        return {};
    const ConfirmQuestion& question = round.Questions().front();
    // The id, the socket's port and a random letter case of the question are recorded, so an
    // answer must echo all three to be confirmed.
    SentQuestion sent{NewQueryId(), socket->localPort(),
                      MixedCase(question.Asked, QRandomGenerator::system()->generate64())};
    const auto query = BuildQuery(sent.Id, {{sent.Asked, DnsTypePtr}});
    const auto size = static_cast<qint64>(query.size());
    // A short or failed write returns empty before the round is told the question was sent.
    if (socket->writeDatagram(reinterpret_cast<const char*>(query.data()), size, ToHostAddress(address), MdnsPort) !=
        size)
        return {};
    round.Sent(0, std::move(sent));
    const auto deadline = DeadlineAfter(timeoutMs);
    // Until it is answered or voided by a guess: what comes after a guess is never believed.
    while (round.IsOpen(0)) {
        if (WaitReadable(*socket, deadline) != WaitResult::Ready)
            break;
        MdnsDatagram datagram;
        const Received received = ReadDatagram(*socket, MdnsGroup().MaxDatagram, datagram);
        if (received == Received::Failed)
            break;
        if (received != Received::Datagram)
            continue;
        // The socket's port is stamped on the datagram so the round can check the answer came to
        // the question's port.
        datagram.LocalPort = socket->localPort();
        round.Take(datagram);
    }
    // Whether the loop timed out or not, the result is the round's first confirmation, empty when
    // there is none.
    return ReverseNameConfirmed(round);
}

}  // namespace platform::net
