// The questions go out together, each host's from a socket of its own with an id and a letter case of each question's
// own, so the whole browse costs one short wait however many names it found.
#include "platform/net/NameConfirm.h"

#include <algorithm>
#include <future>
#include <map>
#include <set>

#include <QRandomGenerator>

#include "namerules/VisibleName.h"
#include "platform/net/ConfirmRound.h"
#include "platform/net/HostSockets.h"
#include "platform/net/MdnsQuery.h"
#include "platform/net/NameShare.h"

namespace platform::net {

namespace {

using Clock = std::chrono::steady_clock;

// Hosts answer a question put to their own address at once; this long after a question, its answer is not coming.
constexpr auto QuietTime = std::chrono::milliseconds(200);

bool SameVisibleName(const BrowsedName& name, const std::string& hostName)
{
    return SameHostName(name.Name, namerules::VisibleName16(HostNameOf(hostName)));
}

}  // namespace

const MdnsLink* QuestionLink(const std::vector<MdnsLink>& links, unsigned interfaceIndex, std::uint32_t responder)
{
    for (const auto& link : links)
        if (interfaceIndex != 0 && link.Index == interfaceIndex)
            return &link;
    if (interfaceIndex != 0)
        return nullptr;
    for (const auto& link : links)
        if (OnLink(link, responder))
            return &link;
    return nullptr;
}

std::vector<ConfirmQuestion> ConfirmQuestions(const std::vector<BrowsedName>& names,
                                              const std::vector<HeardResponder>& responders)
{
    std::vector<ConfirmQuestion> questions;
    std::set<std::uint32_t> asked;
    for (const auto& responder : responders)
        if (asked.insert(responder.Address).second)
            questions.push_back({responder.Address, responder.Interface, ReverseLookupName(responder.Address),
                                 DnsTypePtr});
    std::map<std::uint32_t, std::vector<std::string>> targets;
    for (const auto& name : names) {
        if (name.Source != NameSource::DnsSdBrowse || name.MdnsName.empty())
            continue;
        auto& already = targets[name.Responder];
        if (already.size() >= MaxConfirmAsksPerResponder ||
            std::any_of(already.begin(), already.end(),
                        [&](const std::string& target) { return SameName(target, name.MdnsName); }))
            continue;
        already.push_back(name.MdnsName);
        questions.push_back({name.Responder, name.Interface, name.MdnsName, DnsTypeA});
    }
    return questions;
}

namespace {

// True for an address question that is not its responder's first.
bool Later(const std::vector<ConfirmQuestion>& questions, std::size_t i)
{
    if (questions[i].Type != DnsTypeA)
        return false;
    for (std::size_t j = 0; j < i; ++j)
        if (questions[j].Type == DnsTypeA && questions[j].Responder == questions[i].Responder)
            return true;
    return false;
}

}  // namespace

std::vector<std::size_t> FirstQuestions(const std::vector<ConfirmQuestion>& questions)
{
    std::vector<std::size_t> first;
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (!Later(questions, i))
            first.push_back(i);
    return first;
}

std::vector<std::size_t> FollowUps(const std::vector<ConfirmQuestion>& questions, std::size_t answered)
{
    std::vector<std::size_t> next;
    if (answered >= questions.size())
        return next;
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (questions[i].Responder == questions[answered].Responder && Later(questions, i))
            next.push_back(i);
    return next;
}

std::optional<Confirmation> AcceptAnswer(const MdnsDatagram& datagram, const DnsMessage& message,
                                         const std::vector<MdnsLink>& links, const ConfirmQuestion& question,
                                         std::size_t index)
{
    // Only the asked host's own answer, on the link it was asked on: any other sender may be a forger that heard
    // the name announced.
    if (datagram.Source != question.Responder || !message.IsResponse)
        return std::nullopt;
    const MdnsLink* link = QuestionLink(links, question.Interface, question.Responder);
    if (!link || !FromGroupLink(datagram, *link, MdnsGroup()))
        return std::nullopt;
    for (const auto& record : message.Records) {
        if (!SameName(record.Owner, question.Asked) || record.Type != question.Type)
            continue;
        if (question.Type == DnsTypeA && UsableNeighbour(*link, record.Address))
            return Confirmation{index, record.Address, {}};
        if (question.Type == DnsTypePtr && !HostNameOf(record.Target).empty())
            return Confirmation{index, question.Responder, record.Target};
    }
    return std::nullopt;
}

std::vector<BrowsedName> ApplyConfirmations(std::vector<BrowsedName> names, const std::vector<ConfirmQuestion>& questions,
                                            const std::vector<Confirmation>& confirmations)
{
    std::set<std::uint32_t> vouching;
    for (const auto& confirmation : confirmations) {
        if (confirmation.Question >= questions.size())
            continue;
        const ConfirmQuestion& question = questions[confirmation.Question];
        bool listed = false;
        for (auto& name : names) {
            if (name.Source != NameSource::DnsSdBrowse || name.Responder != question.Responder)
                continue;
            const bool match = question.Type == DnsTypeA ? SameName(name.MdnsName, question.Asked)
                                                         : (SameName(name.MdnsName, confirmation.HostName) ||
                                                            SameVisibleName(name, confirmation.HostName));
            if (!match)
                continue;
            name.Address = confirmation.Address;
            name.Confirmed = true;
            name.Own = name.Own || question.Type == DnsTypePtr;
            listed = true;
        }
        if (question.Type == DnsTypePtr && !listed) {
            BrowsedName own{.Name = namerules::VisibleName16(HostNameOf(confirmation.HostName)),
                            .Source = NameSource::DnsSdBrowse,
                            .Responder = question.Responder,
                            .Interface = question.Interface,
                            .Address = confirmation.Address,
                            .MdnsName = confirmation.HostName,
                            .Confirmed = true,
                            .Own = true};
            if (!own.Name.empty())
                names.push_back(std::move(own));
        }
        vouching.insert(question.Responder);
    }
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const BrowsedName& name) {
                                   const bool disowned = name.Source == NameSource::DnsSdBrowse && !name.Confirmed &&
                                                         vouching.count(name.Responder) != 0;
                                   return disowned || !name.Address;
                               }),
                names.end());
    return names;
}

namespace {

// Puts round's questions and collects their answers until none is open or the deadline passes. Runs on a thread
// of its own: the sockets wait in an event loop, which must not be the window's.
void AskAndCollect(ConfirmRound& round, Clock::time_point deadline)
{
    HostSockets sockets(round.Links());
    // Each question waits QuietTime for its answer: a responder that answers its own questions slowly, one after
    // another, holds the wait no longer than its first follow-ups do.
    std::map<std::size_t, Clock::time_point> waiting;
    const auto ask = [&](std::size_t i) {
        const ConfirmQuestion& question = round.Questions()[i];
        SentQuestion sent{NewQueryId(), sockets.PortFor(question.Responder),
                          MixedCase(question.Asked, QRandomGenerator::system()->generate64())};
        if (sent.Port == 0)
            return;
        while (round.IdTaken(sent.Port, sent.Id))
            sent.Id = NewQueryId();
        // Sent to the host alone, never to the group, so no other host learns the id, the port or the case.
        if (!sockets.SendToHost(question.Responder, BuildQuery(sent.Id, {{sent.Asked, question.Type}})))
            return;
        round.Sent(i, std::move(sent));
        waiting[i] = Clock::now() + QuietTime;
    };
    for (const std::size_t i : FirstQuestions(round.Questions()))
        ask(i);
    while (true) {
        for (auto it = waiting.begin(); it != waiting.end();)
            it = round.IsOpen(it->first) && it->second > Clock::now() ? std::next(it) : waiting.erase(it);
        if (waiting.empty())
            break;
        auto wake = deadline;
        for (const auto& [question, until] : waiting)
            wake = std::min(wake, until);
        const auto datagram = sockets.Receive(wake);
        if (!datagram && Clock::now() >= deadline)
            break;
        if (datagram)
            for (const std::size_t i : round.Take(*datagram).AskNext)
                ask(i);
    }
}

}  // namespace

std::vector<BrowsedName> ConfirmNames(const InterfaceList& interfaces, std::vector<BrowsedName> names,
                                      const std::vector<HeardResponder>& responders, Clock::time_point deadline)
{
    ConfirmRound round(ConfirmQuestions(names, responders), QueryLinks(interfaces));
    if (!round.Questions().empty())
        std::async(std::launch::async, [&round, deadline] { AskAndCollect(round, deadline); }).get();
    return ApplyConfirmations(std::move(names), round.Questions(), round.Confirmations());
}

}  // namespace platform::net
