// Legacy-unicast DNS-SD browse: one question per packet so each responder's answer fits the 512 bytes that
// legacy answers are held to, a fixed query id that ties answers to this browse, every question sent twice,
// and an early end once the link has gone quiet.
#include "platform/net/DnsSdBrowser.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include <QString>

#include "platform/net/Bytes.h"
#include "platform/net/MdnsQuery.h"
#include "platform/net/VisibleName.h"

namespace platform::net {

namespace {

const char* const ServicesName = "_services._dns-sd._udp.local.";

using Clock = std::chrono::steady_clock;

// Responders answer legacy-unicast questions at once; this long after the last question or new answer,
// nobody else will.
constexpr auto QuietTime = std::chrono::milliseconds(300);
// Every question goes out a second time this much later, so one lost datagram does not lose a host.
constexpr auto RepeatAfter = std::chrono::milliseconds(150);
// Bounds the traffic one browse may send, whatever the answers ask for.
constexpr std::size_t MaxQueries = 512;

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

struct Repeat {
    Clock::time_point Due;
    DnsQuestion Question;
};

}  // namespace

bool DnsSdBrowser::IgnoringCase::operator()(const std::u16string& a, const std::u16string& b) const
{
    return QString::fromStdU16String(a).compare(QString::fromStdU16String(b), Qt::CaseInsensitive) < 0;
}

std::vector<DnsQuestion> DnsSdBrowser::FirstQuestions()
{
    return {{ServicesName, DnsTypePtr}};
}

bool DnsSdBrowser::AddName(const std::u16string& name)
{
    if (name.empty())
        return false;
    auto same = m_names.find(name);
    if (same != m_names.end()) {
        // Of two spellings of one name keep the same one whatever order they came in.
        if (name >= *same)
            return false;
        m_names.erase(same);
    }
    m_names.insert(name);
    if (m_names.size() > MaxNames) {
        const bool dropped = *std::prev(m_names.end()) == name;
        m_names.erase(std::prev(m_names.end()));
        return !dropped;
    }
    return true;
}

std::vector<DnsQuestion> DnsSdBrowser::Take(const DnsMessage& message, bool* learnt)
{
    std::vector<DnsQuestion> questions;
    std::vector<std::string> newInstances;
    bool news = false;
    // Types first, then instances, then SRV targets: an answer may carry all three in any order.
    for (const auto& record : message.Records)
        if (record.Type == DnsTypePtr && SameName(record.Owner, ServicesName) && !record.Target.empty() &&
            !SameName(record.Target, ServicesName) && m_types.size() < MaxServiceTypes &&
            m_types.insert(AsciiLower(record.Target)).second) {
            questions.push_back({record.Target, DnsTypePtr});
            news = true;
        }
    for (const auto& record : message.Records)
        if (record.Type == DnsTypePtr && m_types.count(AsciiLower(record.Owner)) && !record.Target.empty() &&
            m_instances.size() < MaxInstances && m_instances.try_emplace(AsciiLower(record.Target), false).second) {
            newInstances.push_back(record.Target);
            news = true;
        }
    for (const auto& record : message.Records) {
        if (record.Type != DnsTypeSrv)
            continue;
        auto instance = m_instances.find(AsciiLower(record.Owner));
        if (instance == m_instances.end())
            continue;
        instance->second = true;
        if (AddName(VisibleName16(HostNameOf(record.Target))))
            news = true;
    }
    for (const auto& instance : newInstances)
        if (!m_instances[AsciiLower(instance)])
            questions.push_back({instance, DnsTypeSrv});
    if (learnt)
        *learnt = news;
    return questions;
}

std::vector<std::u16string> DnsSdBrowser::MachineNames() const
{
    return {m_names.begin(), m_names.end()};
}

std::unique_ptr<ServerBuffer> BrowseNeighbourhood(const InterfaceList& interfaces, int budgetMs)
{
    auto buffer = std::make_unique<ServerBuffer>();
    const auto deadline = Clock::now() + std::chrono::milliseconds(budgetMs > 0 ? budgetMs : 0);
    MdnsSockets sockets(QueryLinks(interfaces));
    DnsSdBrowser browser;
    const std::uint16_t id = NewQueryId();
    std::size_t queriesLeft = MaxQueries;
    std::deque<Repeat> repeats;
    auto lastEvent = Clock::now();
    const auto ask = [&](const std::vector<DnsQuestion>& questions) {
        const int sent = Ask(sockets, id, questions, queriesLeft);
        lastEvent = Clock::now();
        for (const auto& question : questions)
            repeats.push_back({lastEvent + RepeatAfter, question});
        return sent;
    };
    if (ask(DnsSdBrowser::FirstQuestions()) == 0) {
        buffer->Result = EnumNoNetwork;
        return buffer;
    }
    while (Clock::now() < deadline) {
        while (!repeats.empty() && repeats.front().Due <= Clock::now()) {
            Ask(sockets, id, {repeats.front().Question}, queriesLeft);
            repeats.pop_front();
            lastEvent = Clock::now();
        }
        auto wake = std::min(deadline, lastEvent + QuietTime);
        if (!repeats.empty())
            wake = std::min(wake, repeats.front().Due);
        else if (Clock::now() >= wake)
            break;
        const auto datagram = sockets.Receive(wake);
        const auto message = datagram ? ResponseTo(id, *datagram) : std::nullopt;
        if (!message)
            continue;
        bool learnt = false;
        const auto questions = browser.Take(*message, &learnt);
        if (!questions.empty())
            ask(questions);
        if (learnt)
            lastEvent = Clock::now();
    }
    for (const auto& name : browser.MachineNames())
        buffer->Add(name);
    buffer->Result = EnumSuccess;
    return buffer;
}

}  // namespace platform::net
