// Scripted platform for unit and window tests.
#include "platform/fake/FakePlatform.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include "platform/net/InetAddr.h"
#include "platform/fake/FakeTicker.h"

namespace platform {

// One piece of work RunAside was handed; Context is a QPointer, so it reads null once the context
// object is destroyed, which is how Done gets skipped.
struct FakePlatform::AsideWork {
    QPointer<QObject> Context;
    std::function<void()> Work;
    std::function<void()> Done;
};

FakePlatform::FakePlatform() = default;
FakePlatform::~FakePlatform() = default;

void FakePlatform::RunAside(QObject* context, std::function<void()> work, std::function<void()> done)
{
    // Work is queued even when it runs at once, so kept and immediate work take the same path
    // through RunAsideWork.
    m_aside.push_back({context, std::move(work), std::move(done)});
    if (!KeepAsideWork)
        RunAsideWork();
}

void FakePlatform::RunAsideWork()
{
    std::vector<AsideWork> kept;
    // Swapping the queue out first lets work or done hand more work to RunAside while this loop
    // runs: it lands in the emptied m_aside, not in the vector being walked.
    kept.swap(m_aside);
    for (AsideWork& aside : kept) {
        // On a thread of its own, as the program runs it, though the caller waits for it.
        const std::unique_ptr<QThread> worker(QThread::create(std::move(aside.Work)));
        worker->start();
        // Waiting here keeps the fake synchronous: Done runs on the caller's thread only after
        // Work has finished.
        worker->wait();
        if (aside.Context)
            aside.Done();
    }
}

void FakePlatform::AddHost(const std::string& dotted, std::vector<std::uint8_t> mac, const std::string& reverseName,
                           NameSource source)
{
    // With EchoScript's defaults the host answers every echo at once (one reply, success, 1 ms)
    // and every ARP lookup with mac; an empty reverseName leaves any name already scripted alone.
    Echoes[dotted] = EchoScript{};
    Arp[dotted] = ArpScript{ArpNoError, std::move(mac)};
    if (!reverseName.empty()) {
        ReverseNames[dotted] = reverseName;
        ReverseSources[dotted] = source;
    }
}

void FakePlatform::At(double ms, std::function<void()> fn)
{
    // A multimap keeps callbacks due at the same ms in the order they were added.
    m_scheduled.emplace(ms, std::move(fn));
}

void FakePlatform::Advance(double ms)
{
    RunUntil(NowMs + ms);
}

std::vector<std::string> FakePlatform::CallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const auto& c : Calls)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

void FakePlatform::RunUntil(double target)
{
    // Pending Qt events are handled once, before any scripted time passes.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    for (;;) {
        // The earliest thing due by target: a scheduled callback or a tick.
        double due = target + 1;
        FakeTicker* ticker = nullptr;
        auto scheduled = m_scheduled.begin();
        if (scheduled != m_scheduled.end() && scheduled->first <= target)
            due = scheduled->first;
        for (FakeTicker* t : m_tickers)
            if (t->Enabled() && t->NextDue() <= target && t->NextDue() < due) {
                due = t->NextDue();
                ticker = t;
            }
        if (due > target)
            break;
        // The clock never goes back: an earlier step may have pushed NowMs past due (an echo's
        // cost, say), and the overdue item then runs at the current time.
        if (due > NowMs)
            NowMs = due;
        if (ticker) {
            ticker->Fire();
        } else {
            // The callback is moved out and erased before it runs, so it may schedule further
            // callbacks, even at this same time, without breaking the iterator; the next pass
            // picks them up.
            auto fn = std::move(scheduled->second);
            m_scheduled.erase(scheduled);
            fn();
        }
    }
    // The clock ends at target even when nothing was due, or stays later if a callback moved it
    // further.
    if (target > NowMs)
        NowMs = target;
}

SocketsGrant FakePlatform::SocketsStartup(std::uint16_t requestedVersion)
{
    Calls.push_back("startup " + std::to_string(requestedVersion));
    return Grant;
}

int FakePlatform::SocketsCleanup()
{
    Calls.push_back("cleanup");
    return CleanupResult;
}

void FakePlatform::LogError(const std::string& text)
{
    Logged.push_back(text);
}

void FakePlatform::LogNotice(const std::string& text)
{
    Noticed.push_back(text);
}

bool FakePlatform::LocalHostName(std::string& name)
{
    Calls.push_back("hostname");
    // With HostName unset the call fails and name keeps what the caller passed.
    if (!HostName)
        return false;
    name = *HostName;
    return true;
}

std::optional<std::vector<std::uint8_t>> FakePlatform::ResolveName(const std::string& name)
{
    Calls.push_back("resolve " + name);
    auto it = ForwardNames.find(name);
    if (it == ForwardNames.end())
        return std::nullopt;
    return it->second;
}

std::string FakePlatform::AdapterLabel(std::uint32_t address)
{
    const std::string dotted = net::DottedText(address);
    Calls.push_back("adapter " + dotted);
    const auto it = AdapterLabels.find(dotted);
    return it == AdapterLabels.end() ? std::string() : it->second;
}

std::string FakePlatform::ReverseName(std::uint32_t address, NameSource& source)
{
    const std::string dotted = net::DottedText(address);
    Calls.push_back("reverse " + dotted);
    auto it = ReverseNames.find(dotted);
    // An empty scripted name counts as no name, reported with source None.
    if (it == ReverseNames.end() || it->second.empty()) {
        source = NameSource::None;
        return {};
    }
    auto scripted = ReverseSources.find(dotted);
    source = scripted == ReverseSources.end() ? NameSource::HostsOrDns : scripted->second;
    return it->second;
}

std::uint32_t FakePlatform::SendEcho(std::uint32_t destination, const std::string& requestData,
                                     EchoReplyBuffer& reply, int timeoutMs)
{
    const std::string dotted = net::DottedText(destination);
    Calls.push_back("echo " + dotted);
    // An echo, answered or not, puts an ArpAnswers host into the neighbour table, confirmed at the
    // time the echo was sent, before its cost moves the clock.
    if (const auto arp = ArpAnswers.find(dotted); arp != ArpAnswers.end()) {
        Neighbours[dotted] = arp->second;
        Confirmed[dotted] = NowMs;
    }
    // Only hosts in Reasks that already have a neighbour entry start a re-ask, and a pending one
    // is not restarted by further echoes, so its delay counts from the first.
    if (Reasks.count(dotted) && Neighbours.count(dotted) && !m_reasked.count(dotted))
        m_reasked[dotted] = NowMs;
    auto it = Echoes.find(dotted);
    const EchoScript& script = it == Echoes.end() ? SilentEcho : it->second;
    // A script whose Status is nullopt leaves reply.Status and reply.Address as the caller passed
    // them.
    if (script.Status) {
        reply.Status = *script.Status;
        reply.Address = destination;
    }
    if (script.Replies > 0) {
        // The echoed data is the request's, cut to Data's 250 bytes.
        const std::size_t size = std::min(requestData.size(), reply.Data.size());
        reply.DataSize = static_cast<std::uint16_t>(size);
        std::copy_n(requestData.begin(), size, reply.Data.begin());
    }
    // The clock moves by the script's cost, capped at the timeout: the silent default costs 200
    // ms, so with a 100 ms timeout it moves 100.
    NowMs += std::min<double>(script.CostMs, timeoutMs);
    return script.Replies;
}

std::uint32_t FakePlatform::SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                                    std::uint32_t& length)
{
    const std::string dotted = net::DottedText(destination);
    Calls.push_back("arp " + dotted);
    auto it = Arp.find(dotted);
    // An address with no ARP script reads as one whose neighbour entry never appeared.
    if (it == Arp.end())
        return ArpBadNetName;
    const ArpScript& script = it->second;
    if (script.Result != ArpNoError)
        return script.Result;
    std::size_t n = std::min<std::size_t>(script.Bytes.size(), mac.size());
    std::copy_n(script.Bytes.begin(), n, mac.begin());
    // length is the scripted byte count, not the number copied, and the room passed in is not
    // read.
    length = static_cast<std::uint32_t>(script.Bytes.size());
    return ArpNoError;
}

std::optional<NeighbourSighting> FakePlatform::NeighbourMac(std::uint32_t address, double sinceMs)
{
    const std::string dotted = net::DottedText(address);
    Calls.push_back("neighbour " + dotted);
    // The stack's asking again, decided once its time has come.
    if (const auto asked = m_reasked.find(dotted); asked != m_reasked.end()) {
        const Reasking& script = Reasks[dotted];
        // A pending re-ask is settled lazily when read. Echo at 1000 with AfterMs 5000: reads
        // before 6000 see Confirming; from 6000 on a host that answers reads confirmed at 6000,
        // and one that left loses its entry.
        if (NowMs >= asked->second + script.AfterMs) {
            if (script.Answers)
                Confirmed[dotted] = asked->second + script.AfterMs;
            else
                Neighbours.erase(dotted);
            m_reasked.erase(asked);
        }
    }
    const auto it = Neighbours.find(dotted);
    if (it == Neighbours.end())
        return std::nullopt;
    NeighbourSighting sighting;
    sighting.Mac = it->second;
    const auto confirmed = Confirmed.find(dotted);
    // Only a confirmation at or after sinceMs counts; an entry absent from Confirmed never does.
    sighting.Confirmed = confirmed != Confirmed.end() && confirmed->second >= sinceMs;
    sighting.Confirming = !sighting.Confirmed && m_reasked.count(dotted) > 0;
    // Reachable needs some confirmation time, however old, and no re-ask under way.
    sighting.Reachable = confirmed != Confirmed.end() && !sighting.Confirming;
    return sighting;
}

std::unique_ptr<ServerBuffer> FakePlatform::EnumerateServers()
{
    Calls.push_back("enumerate");
    auto buffer = std::make_unique<ServerBuffer>();
    for (std::uint32_t row = 0; row < Servers.size(); ++row) {
        const auto& name = Servers[row];
        // A row's source comes from ServerSources by its name, else DnsSdBrowse; a nameless row
        // always gets DnsSdBrowse.
        auto scripted = name ? ServerSources.find(*name) : ServerSources.end();
        buffer->Add(name, scripted == ServerSources.end() ? NameSource::DnsSdBrowse : scripted->second,
                    BrowsedEntries.count(row) ? std::optional<std::uint32_t>(row) : std::nullopt);
    }
    // Records are filled whatever EnumResult says, so a test can pair a failure code with names.
    buffer->Result = EnumResult;
    return buffer;
}

std::optional<std::vector<std::uint8_t>> FakePlatform::ResolveServer(std::uint32_t entry)
{
    Calls.push_back("resolve entry " + std::to_string(entry));
    auto it = BrowsedEntries.find(entry);
    // An entry scripted with nullopt answers like an unknown one: unreachable.
    return it == BrowsedEntries.end() ? std::nullopt : it->second;
}

namespace {

// In once the clock reaches its time; the clock moves only in the caller's waits, so a test sees every step.
class FakeBrowse : public BackgroundBrowse {
public:
    // The names are copied when the browse starts, so changing Browsed later does not alter it; it
    // keeps a reference to the platform and reads its clock on every call.
    FakeBrowse(const FakePlatform& os, double doneAtMs, std::vector<net::BrowsedName> names)
        : m_os(os), m_doneAtMs(doneAtMs), m_names(std::move(names))
    {
    }
    std::optional<std::vector<net::BrowsedName>> Names() override
    {
        if (m_os.NowMs < m_doneAtMs)
            return std::nullopt;
        return m_names;
    }

private:
    const FakePlatform& m_os;
    double m_doneAtMs;
    std::vector<net::BrowsedName> m_names;
};

}  // namespace

std::unique_ptr<BackgroundBrowse> FakePlatform::StartBrowse()
{
    Calls.push_back("browse");
    // With BrowseMs at 0 the names are in at once.
    return std::make_unique<FakeBrowse>(*this, NowMs + BrowseMs, Browsed);
}

std::string FakePlatform::Environment(const std::string& name)
{
    auto it = Env.find(name);
    return it == Env.end() ? std::string() : it->second;
}

QDateTime FakePlatform::Now()
{
    QDateTime now = Epoch.addMSecs(static_cast<qint64>(NowMs));
    // Epoch plus the clock with the milliseconds dropped: NowMs 1500 gives Epoch plus one second.
    return now.addMSecs(-now.time().msec());
}

double FakePlatform::MonotonicMs()
{
    return NowMs;
}

void FakePlatform::WaitForEvents(double maxMs)
{
    ++WaitCount;
    // A zero or negative maxMs runs only what is already due.
    double until = NowMs + (maxMs > 0 ? maxMs : 0);
    if (WaitEndsAfterAnEvent && !m_scheduled.empty() && m_scheduled.begin()->first <= until)
        until = std::max(NowMs, m_scheduled.begin()->first);
    RunUntil(until);
}

std::unique_ptr<Ticker> FakePlatform::CreateTicker()
{
    return std::make_unique<FakeTicker>(*this);
}

bool FakePlatform::OpenDocument(const QString& path, const QString&)
{
    Opened.push_back(path.toStdString());
    // The path is recorded even when refused; the working folder is ignored.
    return Unopenable.count(Opened.back()) == 0;
}

void FakePlatform::ShowMessage(QWidget*, const QString& text, const QString& title)
{
    Messages.push_back({text, title});
    if (OnMessage) {
        // Copied because the callback may show further messages, and growing Messages would leave
        // a reference to its last element dangling.
        const Message shown = Messages.back();  // the callback may show further messages
        OnMessage(shown);
    }
}

bool FakePlatform::Ask(QWidget*, const QString& text, const QString& title, const QString&, const QString&)
{
    Questions.push_back({text, title});
    // Only text and title are recorded; the button labels are ignored.
    return Answer;
}

QString FakePlatform::SaveFileName(QWidget*, const QString& title, const QString& suggested, const QString& filter)
{
    SaveChoices.push_back({title, suggested, filter});
    return ChosenFile;
}

QString FakePlatform::ProgramFolder()
{
    return ProgramFolderPath;
}

QString FakePlatform::ReportFolder()
{
    return ReportFolderPath;
}

QString FakePlatform::DataFolder()
{
    return DataFolderPath;
}

std::optional<LanGateway> FakePlatform::DefaultGateway()
{
    Calls.push_back("default route");
    // Route is copied, so filling in the MAC leaves the script itself alone: a gateway the table
    // learns of later, through an echo, gains its MAC on the next call.
    std::optional<LanGateway> route = Route;
    if (route && !route->GatewayMac)
        if (const auto known = Neighbours.find(net::DottedText(route->Gateway)); known != Neighbours.end())
            route->GatewayMac = known->second;
    return route;
}

QString FakePlatform::Advice(AdviceTopic topic)
{
    // The topic's number in the text lets a test see which remedy was asked for.
    return QStringLiteral("[consejo %1]").arg(static_cast<int>(topic));
}

std::string FakePlatform::LogCause(AdviceTopic topic)
{
    return "[causa " + std::to_string(static_cast<int>(topic)) + "]";
}

QString FakePlatform::CardMakerFolder()
{
    return CardMakerFolderPath;
}

QByteArray FakePlatform::TextFileBytes(const QString& text)
{
    // The byte-order mark is prepended only when the test asks for Windows-style files.
    return (TextFilesWithBom ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

void FakePlatform::Register(FakeTicker* ticker)
{
    // RunUntil dereferences every pointer in this set, so a ticker must be removed before it is
    // destroyed.
    m_tickers.insert(ticker);
}

void FakePlatform::Unregister(FakeTicker* ticker)
{
    m_tickers.erase(ticker);
}

}  // namespace platform
