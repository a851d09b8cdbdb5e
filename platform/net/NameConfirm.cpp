// The questions go out together, one id each, so the whole browse costs one short wait however many names it found.
#include "platform/net/NameConfirm.h"

#include <algorithm>
#include <map>
#include <set>

#include "namerules/VisibleName.h"
#include "platform/net/MdnsQuery.h"
#include "platform/net/MdnsSockets.h"
#include "platform/net/NameShare.h"

namespace platform::net {

namespace {

using Clock = std::chrono::steady_clock;

// Hosts answer a question put to their own address at once; this long after the last question or answer, no
// further answer is coming.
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
            listed = true;
        }
        if (question.Type == DnsTypePtr && !listed) {
            BrowsedName own{namerules::VisibleName16(HostNameOf(confirmation.HostName)), NameSource::DnsSdBrowse,
                            question.Responder, question.Interface, confirmation.Address, confirmation.HostName,
                            true};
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

std::vector<BrowsedName> ConfirmNames(const InterfaceList& interfaces, std::vector<BrowsedName> names,
                                      const std::vector<HeardResponder>& responders, Clock::time_point deadline)
{
    const auto questions = ConfirmQuestions(names, responders);
    std::vector<Confirmation> confirmations;
    if (!questions.empty()) {
        const auto links = QueryLinks(interfaces);
        MdnsSockets sockets(links);
        std::multimap<std::uint16_t, std::size_t> byId;
        std::size_t open = 0;
        auto quietAt = Clock::now() + QuietTime;
        std::vector<bool> asked(questions.size(), false);
        const auto ask = [&](std::size_t i) {
            if (asked[i])
                return;
            asked[i] = true;
            const std::uint16_t id = NewQueryId();
            // Sent to the host alone, never to the group, so no other host learns the id.
            if (!sockets.SendToHost(questions[i].Responder, BuildQuery(id, {{questions[i].Asked, questions[i].Type}})))
                return;
            byId.emplace(id, i);
            ++open;
            quietAt = Clock::now() + QuietTime;
        };
        for (const std::size_t i : FirstQuestions(questions))
            ask(i);
        std::vector<bool> answered(questions.size(), false);
        while (open > 0) {
            const auto datagram = sockets.Receive(std::min(deadline, quietAt));
            if (!datagram)
                break;
            const auto message = ParseMessage(datagram->Bytes.data(), datagram->Bytes.size());
            if (!message)
                continue;
            std::vector<std::size_t> next;
            const auto [first, last] = byId.equal_range(message->Id);
            for (auto it = first; it != last; ++it) {
                if (answered[it->second])
                    continue;
                if (auto confirmation = AcceptAnswer(*datagram, *message, links, questions[it->second], it->second)) {
                    answered[it->second] = true;
                    --open;
                    confirmations.push_back(std::move(*confirmation));
                    quietAt = Clock::now() + QuietTime;
                    for (const std::size_t followUp : FollowUps(questions, it->second))
                        next.push_back(followUp);
                }
            }
            for (const std::size_t i : next)
                ask(i);
        }
    }
    return ApplyConfirmations(std::move(names), questions, confirmations);
}

}  // namespace platform::net
