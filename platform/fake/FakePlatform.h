// A platform whose every answer is scripted by the test, on a clock that moves only when waited on.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform {

class FakeTicker;

class FakePlatform : public Platform {
public:
    struct EchoScript {
        std::uint32_t Replies = 1;
        std::optional<std::uint32_t> Status = EchoSuccess;  // nullopt: the service writes nothing
        double CostMs = 1;
    };
    struct ArpScript {
        std::uint32_t Result = ArpNoError;
        std::vector<std::uint8_t> Bytes;  // what the lookup writes; its size is the length reported
    };
    struct Message {
        QString Text;
        QString Title;
    };

    FakePlatform();
    ~FakePlatform() override;

    // --- scripted answers ---
    SocketsGrant Grant{0, 0x0101, 100};
    int CleanupResult = 0;
    std::optional<std::string> HostName = std::string("scanner");
    std::map<std::string, std::vector<std::uint8_t>> ForwardNames;  // name -> first address bytes
    std::map<std::string, std::string> ReverseNames;                // dotted address -> name
    std::map<std::string, NameSource> ReverseSources;              // dotted address -> source; else HostsOrDns
    std::map<std::string, EchoScript> Echoes;                       // dotted address -> answer
    EchoScript SilentEcho{0, EchoTimedOut, 200};                    // for every address not in Echoes
    std::map<std::string, ArpScript> Arp;                           // dotted address -> answer
    // The neighbour table: dotted address -> MAC of a neighbour that answered ARP. NeighbourMac answers from it, and
    // so does DefaultGateway for a Route scripted without the gateway's MAC.
    std::map<std::string, std::array<std::uint8_t, 6>> Neighbours;
    // When (NowMs) the host of an entry in Neighbours last confirmed it; an entry not named here was confirmed long
    // before any scan (a cache earlier traffic left).
    std::map<std::string, double> Confirmed;
    // Hosts that answer the ARP request an echo to them makes, whether they answer the echo or not: an echo puts
    // them in Neighbours, confirmed at the echo's time.
    std::map<std::string, std::array<std::uint8_t, 6>> ArpAnswers;
    // Entries of Neighbours gone stale: an echo makes the stack ask their host again AfterMs later (its delay before
    // the first probe), and meanwhile they read as being confirmed. A host that answers confirms the entry then; one
    // that left does not, and the stack drops the entry.
    struct Reasking {
        double AfterMs = 5000;
        bool Answers = true;
    };
    std::map<std::string, Reasking> Reasks;
    std::uint32_t EnumResult = EnumSuccess;
    std::vector<std::optional<std::u16string>> Servers;
    std::map<std::u16string, NameSource> ServerSources;  // name -> source; else DnsSdBrowse
    // Row of Servers -> what ResolveServer answers for it; the rows named here are browse entries, the others
    // names only the resolver knows.
    std::map<std::uint32_t, std::optional<std::vector<std::uint8_t>>> BrowsedEntries;
    // The browse StartBrowse starts beside a scan: the names it hands back, and how long after its start, on the
    // clock, they are in.
    std::vector<net::BrowsedName> Browsed;
    double BrowseMs = 0;
    std::map<std::string, std::string> Env;
    std::map<std::string, std::string> AdapterLabels;  // dotted own address -> the adapter's label
    std::set<std::string> Unopenable;  // paths no program takes: OpenDocument answers false for them
    QString ProgramFolderPath = QStringLiteral("/opt/vindra");
    QString ReportFolderPath = QStringLiteral("/home/user");
    // Where the window looks for the card makers' registry: nowhere unless a test names a folder.
    QString CardMakerFolderPath;
    QString DataFolderPath;               // empty: the memory of known devices is not kept
    std::optional<LanGateway> Route;  // what DefaultGateway answers
    bool TextFilesWithBom = false;  // text files start with UTF-8's byte-order mark, as Windows' do
    QDateTime Epoch = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0));

    // Helpers for the common case of a host that answers with a MAC address.
    void AddHost(const std::string& dotted, std::vector<std::uint8_t> mac, const std::string& reverseName = {},
                 NameSource source = NameSource::HostsOrDns);

    // --- what happened ---
    // "echo 1.2.3.4", "arp 1.2.3.4", "reverse 1.2.3.4", "resolve NAME", "resolve entry N", "browse", ...
    std::vector<std::string> Calls;
    std::vector<std::string> Logged;
    std::vector<std::string> Noticed;  // what LogNotice wrote
    std::vector<Message> Messages;
    std::vector<std::string> Opened;  // paths handed to OpenDocument, also those it could not open
    int WaitCount = 0;                // how often the window's events were handled
    // A wait ends right after the first scheduled callback it runs, as a real one does once the program quits (the
    // last window closed); otherwise it lasts its whole time.
    bool WaitEndsAfterAnEvent = false;
    std::function<void(const Message&)> OnMessage;  // runs while a message box is "open"
    std::vector<Message> Questions;  // what Ask asked, with its title
    bool Answer = true;              // what Ask answers
    struct SaveChoice {
        QString Title;
        QString Suggested;
        QString Filter;
    };
    std::vector<SaveChoice> SaveChoices;  // what SaveFileName offered
    QString ChosenFile;                   // what SaveFileName answers; empty: the user cancelled

    // Work handed to RunAside runs at once (on a thread of its own, waited for), its done right after, unless the
    // test keeps it for later.
    bool KeepAsideWork = false;
    // Runs the work kept so far, in order, each done after it while its context lives.
    void RunAsideWork();

    // --- fake clock ---
    double NowMs = 0;
    // Runs fn the first time events are handled at or after ms.
    void At(double ms, std::function<void()> fn);
    // Moves the clock on, handling events (scheduled callbacks, ticks) on the way.
    void Advance(double ms);
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    // --- Platform ---
    SocketsGrant SocketsStartup(std::uint16_t requestedVersion) override;
    int SocketsCleanup() override;
    void LogError(const std::string& text) override;
    void LogNotice(const std::string& text) override;
    bool LocalHostName(std::string& name) override;
    std::optional<std::vector<std::uint8_t>> ResolveName(const std::string& name) override;
    std::string ReverseName(std::uint32_t address, NameSource& source) override;
    std::string AdapterLabel(std::uint32_t address) override;
    std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, EchoReplyBuffer& reply,
                           int timeoutMs) override;
    std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                          std::uint32_t& length) override;
    std::optional<NeighbourSighting> NeighbourMac(std::uint32_t address, double sinceMs) override;
    std::unique_ptr<ServerBuffer> EnumerateServers() override;
    std::optional<std::vector<std::uint8_t>> ResolveServer(std::uint32_t entry) override;
    std::unique_ptr<BackgroundBrowse> StartBrowse() override;
    std::string Environment(const std::string& name) override;
    QDateTime Now() override;
    double MonotonicMs() override;
    void WaitForEvents(double maxMs) override;
    std::unique_ptr<Ticker> CreateTicker() override;
    void RunAside(QObject* context, std::function<void()> work, std::function<void()> done) override;
    bool OpenDocument(const QString& path, const QString& workingFolder) override;
    void ShowMessage(QWidget* parent, const QString& text, const QString& title) override;
    bool Ask(QWidget* parent, const QString& text, const QString& title, const QString& yes,
             const QString& no) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override;
    QString ProgramFolder() override;
    QString ReportFolder() override;
    QString DataFolder() override;
    std::optional<LanGateway> DefaultGateway() override;
    QByteArray TextFileBytes(const QString& text) override;
    QString Advice(AdviceTopic topic) override;
    std::string LogCause(AdviceTopic topic) override;
    QString CardMakerFolder() override;

    void Register(FakeTicker* ticker);
    void Unregister(FakeTicker* ticker);

private:
    std::map<std::string, double> m_reasked;  // dotted address -> when an echo made the stack ask it again
    void RunUntil(double target);

    std::multimap<double, std::function<void()>> m_scheduled;
    struct AsideWork;
    std::vector<AsideWork> m_aside;
    std::set<FakeTicker*> m_tickers;
};

}  // namespace platform
