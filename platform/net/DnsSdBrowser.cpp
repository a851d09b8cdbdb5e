// Legacy-unicast DNS-SD browse: one question per packet so each responder's answer fits the 512 bytes that
// legacy answers are held to, a fixed query id that ties answers to this browse, every question sent twice,
// and an early end once the link has gone quiet.
#include "platform/net/DnsSdBrowser.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include <QString>

#include "namerules/VisibleName.h"
#include "platform/net/Bytes.h"
#include "platform/net/InetAddr.h"
#include "platform/net/MdnsQuery.h"
#include "platform/net/NameShare.h"

namespace platform::net {

namespace {

// The name each DNS-SD responder answers with one PTR per service type it offers.
const char* const ServicesName = "_services._dns-sd._udp.local.";

using Clock = std::chrono::steady_clock;

// Responders answer legacy-unicast questions at once; this long after the last question or new answer,
// nobody else will.
constexpr auto QuietTime = std::chrono::milliseconds(300);
// Every question goes out a second time this much later, so one lost datagram does not lose a host.
constexpr auto RepeatAfter = std::chrono::milliseconds(150);
// Bounds the traffic one browse may send, whatever the answers ask for.
constexpr std::size_t MaxQueries = 512;

// Each question goes in a packet of its own until budget runs out; a question costs budget whether
// or not the send succeeds. The sum of what SendToGroup reports is what tells BrowseDnsSd whether
// anything went out.
int Ask(MdnsSockets& sockets, std::uint16_t id, const std::vector<DnsQuestion>& questions, std::size_t& budget)
{
    int sent = 0;
    for (const auto& question : questions) {
        if (budget == 0)
            break;
        --budget;
        sent += sockets.SendToGroup(BuildQuery(id, {question}));
    }
    return sent;
}

// A question waiting for its second sending at Due; the deque stays in Due order because each
// entry is pushed RepeatAfter after the current time.
struct Repeat {
    Clock::time_point Due;
    DnsQuestion Question;
};

// An address from an answer counts only on the subnet of the link the answer came in on.
std::optional<std::uint32_t> LinkAddress(const DnsMessage& message, const std::string& target, const DnsSdOrigin& origin)
{
    // With no link to judge the subnet by, no address is believed; the first A record for target
    // that UsableNeighbour accepts on that link wins.
    if (!origin.Link)
        return std::nullopt;
    for (const auto& record : message.Records)
        if (record.Type == DnsTypeA && SameName(record.Owner, target) && UsableNeighbour(*origin.Link, record.Address))
            return record.Address;
    return std::nullopt;
}

}  // namespace

bool DnsSdBrowser::IgnoringCase::operator()(const std::u16string& a, const std::u16string& b) const
{
    return NameBefore(a, b);
}

std::vector<DnsQuestion> DnsSdBrowser::FirstQuestions()
{
    return {{ServicesName, DnsTypePtr}};
}

bool DnsSdBrowser::AddName(BrowsedName name)
{
    if (name.Name.empty())
        return false;
    // names holds this responder's names alone, so MaxNames is counted per responder.
    auto& names = m_names[name.Responder];
    auto same = names.find(name.Name);
    if (same != names.end()) {
        // Of two spellings of one name keep the same one whatever order they came in.
        if (name.Name > same->first || (name.Name == same->first && (same->second.Address || !name.Address)))
            return false;
        names.erase(same);
    }
    const std::u16string key = name.Name;
    names.emplace(key, std::move(name));
    // Over the cap the last name in the map's order goes; the result is false when that is the
    // name just added.
    if (names.size() > MaxNames) {
        const bool dropped = std::prev(names.end())->first == key;
        names.erase(std::prev(names.end()));
        return !dropped;
    }
    return true;
}

namespace {

std::uint32_t Block24(std::uint32_t address)
{
    return HostOrder(address) >> 8;
}

}  // namespace

int DnsSdBrowser::Worth(const DnsMessage& message, const DnsSdOrigin& origin)
{
    // Example: an SRV whose target has a host name and an A record usable on the link scores 3,
    // without such a record 2; a PTR with a target scores 1; the best record sets the worth, 0
    // when none qualifies.
    int worth = 0;
    for (const auto& record : message.Records) {
        if (record.Type == DnsTypeSrv && !HostNameOf(record.Target).empty())
            worth = std::max(worth, LinkAddress(message, record.Target, origin) ? 3 : 2);
        else if (record.Type == DnsTypePtr && !record.Target.empty())
            worth = std::max(worth, 1);
    }
    return worth;
}

bool DnsSdBrowser::MakeRoomFor(std::uint32_t responder, int taught)
{
    if (m_responders.size() < MaxResponders)
        return true;
    // Kept responders counted per /24; indexing own below adds it with 0 when none of its /24 is
    // kept.
    std::map<std::uint32_t, std::size_t> perBlock;
    for (const auto& [address, kept] : m_responders)
        ++perBlock[Block24(address)];
    const std::uint32_t own = Block24(responder);
    const std::size_t mine = perBlock[own];
    const auto richest = std::max_element(perBlock.begin(), perBlock.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    // Another /24's share when it has more than this one would; else one of its own /24 that taught less.
    const bool fromRichest = richest->second > mine + 1;
    const std::uint32_t block = fromRichest ? richest->first : own;
    auto leaving = m_responders.end();
    for (auto it = m_responders.begin(); it != m_responders.end(); ++it) {
        // Within the chosen /24 the lowest Taught goes, and on a tie the highest Order, the one
        // heard latest.
        if (Block24(it->first) != block)
            continue;
        if (leaving == m_responders.end() || it->second.Taught < leaving->second.Taught ||
            (it->second.Taught == leaving->second.Taught && it->second.Order > leaving->second.Order))
            leaving = it;
    }
    // A newcomer is refused when its own /24 has nobody kept to give up, or when its weakest
    // taught at least as much.
    if (leaving == m_responders.end() || (!fromRichest && leaving->second.Taught >= taught))
        return false;
    // What it taught goes with it; the service types stay asked, as the question has gone out to every host.
    m_names.erase(leaving->first);
    m_responders.erase(leaving);
    return true;
}

bool DnsSdBrowser::MayAsk(std::uint32_t responder)
{
    const auto kept = m_responders.find(responder);
    if (kept == m_responders.end())
        return false;  // given up for another /24's responder
    // The count lasts as long as the responder is kept, so one host cannot make the browse ask
    // more than MaxQuestionsPerResponder on its account.
    std::size_t& asked = kept->second.Questions;
    if (asked >= MaxQuestionsPerResponder)
        return false;
    ++asked;
    return true;
}

std::vector<DnsQuestion> DnsSdBrowser::Take(const DnsMessage& message, bool* learnt, const DnsSdOrigin& origin)
{
    std::vector<DnsQuestion> questions;
    std::vector<std::string> newInstances;
    bool news = false;
    const int worth = Worth(message, origin);
    // An unknown source is kept only when room is made; a refused one changes nothing and asks
    // nothing.
    if (!m_responders.count(origin.Source)) {
        if (!MakeRoomFor(origin.Source, worth)) {
            if (learnt)
                *learnt = false;
            return questions;
        }
        Responder& heard = m_responders[origin.Source];
        heard.Interface = origin.Link ? origin.Link->Index : 0;
        heard.Order = m_heard++;
    }
    Responder& responder = m_responders[origin.Source];
    // Taught only rises, so a later empty answer does not make a useful responder easier to give
    // up.
    responder.Taught = std::max(responder.Taught, worth);
    // Types first, then instances, then SRV targets: an answer may carry all three in any order.
    for (const auto& record : message.Records) {
        if (record.Type != DnsTypePtr || !SameName(record.Owner, ServicesName) || record.Target.empty() ||
            SameName(record.Target, ServicesName))
            continue;
        // Keyed lower-cased so differently cased announcements of one type count once; the
        // question uses the spelling as announced.
        const std::string type = AsciiLower(record.Target);
        if (responder.Types.count(type) || responder.Types.size() >= MaxTypesPerResponder)
            continue;
        // A type another host announced first has been asked already, of every host at once.
        if (!m_types.count(type)) {
            // A type refused here is not remembered, so a later answer can still bring it in while
            // room and budget allow.
            if (m_types.size() >= MaxServiceTypes || !MayAsk(origin.Source))
                continue;
            m_types.insert(type);
            questions.push_back({record.Target, DnsTypePtr});
        }
        responder.Types.emplace(type, record.Target);
        news = true;
    }
    for (const auto& record : message.Records) {
        if (record.Type != DnsTypePtr || record.Target.empty())
            continue;
        // An instance PTR's owner is its type; only types already known count, so instances nobody
        // asked for are ignored.
        const std::string type = AsciiLower(record.Owner);
        if (!m_types.count(type))
            continue;
        // Marked before the caps, so AskAgain does not put a type again that did answer even when
        // its instances were not kept.
        responder.TypesAnswered.insert(type);
        if (m_instances.size() >= MaxInstances || responder.Instances >= MaxInstancesPerResponder)
            continue;
        // The first responder to name an instance becomes its owner; the same instance from anyone
        // later adds nothing.
        if (!m_instances.try_emplace(AsciiLower(record.Target), Instance{record.Target, origin.Source}).second)
            continue;
        ++responder.Instances;
        newInstances.push_back(record.Target);
        news = true;
    }
    // An SRV for any known instance yields a name, filed under the responder that sent this
    // answer.
    for (const auto& record : message.Records) {
        if (record.Type != DnsTypeSrv)
            continue;
        auto instance = m_instances.find(AsciiLower(record.Owner));
        if (instance == m_instances.end())
            continue;
        instance->second.SrvSeen = true;
        BrowsedName name{.Name = namerules::VisibleName16(HostNameOf(record.Target)),
                         .Source = NameSource::DnsSdBrowse,
                         .Responder = origin.Source,
                         .Interface = origin.Link ? origin.Link->Index : 0,
                         .Address = LinkAddress(message, record.Target, origin),
                         .MdnsName = record.Target,
                         .Confirmed = false,
                         .Own = false};
        if (AddName(std::move(name)))
            news = true;
    }
    // SRV is asked only for new instances whose SRV did not come in this same answer, each one a
    // question on this responder's budget.
    for (const auto& instance : newInstances)
        if (!m_instances[AsciiLower(instance)].SrvSeen && MayAsk(origin.Source))
            questions.push_back({instance, DnsTypeSrv});
    if (learnt)
        *learnt = news;
    return questions;
}

std::vector<DnsSdBrowser::Reask> DnsSdBrowser::AskAgain()
{
    std::vector<Reask> again;
    // A type is marked reasked before MayAsk is tried, so one the budget refuses is not handed out
    // later either.
    for (auto& [address, responder] : m_responders)
        for (const auto& [type, announced] : responder.Types)
            if (!responder.TypesAnswered.count(type) && responder.TypesReasked.insert(type).second &&
                MayAsk(address))
                again.push_back({address, {announced, DnsTypePtr}});
    for (auto& [key, instance] : m_instances)
        if (!instance.SrvSeen && !instance.Reasked && MayAsk(instance.Responder)) {
            instance.Reasked = true;
            again.push_back({instance.Responder, {instance.Name, DnsTypeSrv}});
        }
    return again;
}

std::vector<BrowsedName> DnsSdBrowser::Names() const
{
    std::vector<BrowsedName> all;
    for (const auto& [responder, names] : m_names)
        for (const auto& [key, name] : names)
            all.push_back(name);
    return all;
}

std::vector<HeardResponder> DnsSdBrowser::Responders() const
{
    std::vector<HeardResponder> heard;
    for (const auto& [address, responder] : m_responders)
        heard.push_back({address, responder.Interface});
    return heard;
}

std::vector<std::u16string> DnsSdBrowser::MachineNames() const
{
    std::vector<std::u16string> names;
    for (const auto& name : Names())
        names.push_back(name.Name);
    return names;
}

DnsSdBrowseResult BrowseDnsSd(const InterfaceList& interfaces, Clock::time_point deadline)
{
    DnsSdBrowseResult result;
    const auto links = QueryLinks(interfaces);
    MdnsSockets sockets(links);
    DnsSdBrowser browser;
    const std::uint16_t id = NewQueryId();
    std::size_t queriesLeft = MaxQueries;
    std::deque<Repeat> repeats;
    auto lastEvent = Clock::now();
    // Each question sent through ask gets a repeat scheduled and restarts the quiet time; repeats
    // and reasks go out directly and are not repeated again.
    const auto ask = [&](const std::vector<DnsQuestion>& questions) {
        const int sent = Ask(sockets, id, questions, queriesLeft);
        lastEvent = Clock::now();
        for (const auto& question : questions)
            repeats.push_back({lastEvent + RepeatAfter, question});
        return sent;
    };
    result.Sent = ask(DnsSdBrowser::FirstQuestions()) > 0;
    if (!result.Sent)
        return result;
    bool reasked = false;
    while (Clock::now() < deadline) {
        while (!repeats.empty() && repeats.front().Due <= Clock::now()) {
            Ask(sockets, id, {repeats.front().Question}, queriesLeft);
            repeats.pop_front();
            lastEvent = Clock::now();
        }
        // Wake at whichever comes first: the deadline, the end of the quiet time, or the next
        // repeat.
        auto wake = std::min(deadline, lastEvent + QuietTime);
        // Quiet is judged only while no repeat is pending. The first quiet time sends the open
        // questions to their hosts; the next one ends the browse.
        if (!repeats.empty()) {
            wake = std::min(wake, repeats.front().Due);
        } else if (Clock::now() >= wake) {
            // Quiet: once, the hosts heard only in part are asked directly what they left open.
            if (reasked)
                break;
            reasked = true;
            for (const auto& again : browser.AskAgain()) {
                if (queriesLeft == 0)
                    break;
                --queriesLeft;
                // Sent to the responder's own address, not the group; these draw on the same
                // queriesLeft as everything else.
                sockets.SendToHost(again.Responder, BuildQuery(id, {again.Question}));
                lastEvent = Clock::now();
            }
            // wake is worked out again from the lastEvent the reasks set; with nothing reasked,
            // the next pass finds the link quiet and stops.
            continue;
        }
        const auto datagram = sockets.Receive(wake);
        // A datagram that ResponseTo does not accept for this id is dropped without touching
        // lastEvent.
        const auto message = datagram ? ResponseTo(id, *datagram) : std::nullopt;
        if (!message)
            continue;
        DnsSdOrigin origin{datagram->Source, nullptr};
        // The arrival interface picks the link; with no match Link stays null and no address in
        // the answer is believed.
        for (const auto& link : links)
            if (link.Index == datagram->ArrivalIndex)
                origin.Link = &link;
        bool learnt = false;
        const auto questions = browser.Take(*message, &learnt, origin);
        if (!questions.empty())
            ask(questions);
        // Only answers that taught something keep the browse alive, so repeats of known answers
        // still let the link go quiet.
        if (learnt)
            lastEvent = Clock::now();
    }
    result.Names = browser.Names();
    result.Responders = browser.Responders();
    return result;
}

}  // namespace platform::net
