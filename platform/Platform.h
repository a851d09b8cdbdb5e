// The seam between the program and the operating system: every network, clock and desktop service the probes and the window use.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "platform/Advice.h"
#include "platform/BackgroundBrowse.h"
#include "platform/NameSource.h"
#include "platform/ServerBuffer.h"
#include "platform/Ticker.h"

class QObject;
class QWidget;

namespace platform {

// What the sockets start-up grants. Callers read only the version word and the socket count,
// the count as the signed 16-bit value old stacks reported.
struct SocketsGrant {
    int Result = 0;             // 0 when the stack is ready
    std::uint16_t Version = 0;  // low byte major, high byte minor
    std::int16_t MaxSockets = 0;
};

// Status values the echo service writes; 0 is the only one that means an echo came back.
enum EchoStatus : std::uint32_t {
    EchoSuccess = 0,
    EchoNetUnreachable = 11002,
    EchoHostUnreachable = 11003,
    EchoNoPermission = 11009,  // no ICMP socket could be opened
    EchoTimedOut = 11010,
    EchoGeneralFailure = 11050,
};

// The record an echo answer is written into. The service writes only the fields it knows about;
// whatever it leaves alone keeps the value the caller passed in.
struct EchoReplyBuffer {
    std::uint32_t Address = 0;  // replying host, network order
    std::uint32_t Status = 0;
    std::uint32_t RoundTripTime = 0;
    std::uint16_t DataSize = 0;
    std::uint16_t Reserved = 0;
    std::uint32_t DataPointer = 0;
    std::uint8_t Ttl = 0;
    std::uint8_t Tos = 0;
    std::uint8_t Flags = 0;
    std::uint8_t OptionsSize = 0;
    std::uint32_t OptionsPointer = 0;
    std::array<char, 250> Data{};
};

// Result codes of the hardware-address lookup.
enum ArpResult : std::uint32_t {
    ArpNoError = 0,
    ArpGenFailure = 31,      // the neighbour table could not be read
    ArpBadNetName = 67,      // no neighbour entry appeared in time
    ArpInvalidParameter = 87,
    ArpNotFound = 1168,      // no interface reaches the address
};

// The router of the LAN a sweep walks (the Ethernet or Wi-Fi link of the lowest-metric default route): that link's
// address and the route's gateway (both network order), with the gateway's MAC when the neighbour table holds it.
struct LanGateway {
    std::uint32_t LocalAddress = 0;
    std::uint32_t Gateway = 0;
    std::optional<std::array<std::uint8_t, 6>> GatewayMac;
};

// A neighbour table's entry for one address, measured against a moment. Only a confirmation at or after the moment
// tells the host is there then: an entry cached from earlier traffic outlives a host that left by minutes.
struct NeighbourSighting {
    std::array<std::uint8_t, 6> Mac{};
    bool Confirmed = false;   // the host answered the stack (ARP) at or after the moment
    bool Confirming = false;  // not yet, but the stack is asking it again (its entry went stale, then traffic came)
    bool Reachable = false;   // the entry reads reachable now: confirmed within the stack's reachable time
};

class Platform {
public:
    virtual ~Platform() = default;

    // Sockets stack.
    virtual SocketsGrant SocketsStartup(std::uint16_t requestedVersion) = 0;
    virtual int SocketsCleanup() = 0;  // 0 on success
    virtual void LogError(const std::string& text) = 0;
    // One line of what the program saw (not a failure) in the system's log, under the source "Vindra": the journal
    // through syslog on Linux, the Application event log on Windows.
    virtual void LogNotice(const std::string& text) = 0;

    // Names. Texts are UTF-8: the resolver's bytes on Linux, its UTF-16 converted on Windows.
    virtual bool LocalHostName(std::string& name) = 0;
    // The first IPv4 address of a name, in network order, as bytes; nullopt when it does not resolve.
    virtual std::optional<std::vector<std::uint8_t>> ResolveName(const std::string& name) = 0;
    // What the user knows the adapter that holds address (network order) as its own by ("Ethernet", "Wi-Fi
    // wlan0"); empty when no adapter holds it.
    virtual std::string AdapterLabel(std::uint32_t address) = 0;
    // The name of an address (network order); empty when there is none. source tells which service gave it
    // (None with an empty name).
    virtual std::string ReverseName(std::uint32_t address, NameSource& source) = 0;

    // One ICMP echo request; returns the number of replies (0 or 1) and writes what it learnt into reply.
    virtual std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData,
                                   EchoReplyBuffer& reply, int timeoutMs) = 0;

    // Hardware address of a neighbour (network order). On entry length holds the room in mac;
    // on success it holds the bytes written.
    virtual std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                                  std::uint32_t& length) = 0;
    // What the neighbour table holds of address (network order) measured against sinceMs, a moment of MonotonicMs:
    // the Ethernet MAC of a neighbour that answered ARP, whether it confirmed that address at or after sinceMs, and
    // whether the stack is confirming it again now. nullopt for no entry, one still being asked for or given up on,
    // or one typed in by hand. Only reads the table: nothing is sent, nothing waited for.
    virtual std::optional<NeighbourSighting> NeighbourMac(std::uint32_t address, double sinceMs) = 0;

    // The machines of the network neighbourhood.
    virtual std::unique_ptr<ServerBuffer> EnumerateServers() = 0;
    // The first IPv4 address (network order, as bytes) of a record's Entry in the last enumeration, learnt from
    // the host that announced it and from nobody else; nullopt when it cannot be reached. Two hosts may claim one
    // name, so a browsed name is never looked up again by its text.
    virtual std::optional<std::vector<std::uint8_t>> ResolveServer(std::uint32_t entry) = 0;
    // The same browse, started on a thread of its own with sockets of its own; it remembers nothing for
    // ResolveServer, so a neighbourhood scan the caller runs meanwhile keeps its entries.
    virtual std::unique_ptr<BackgroundBrowse> StartBrowse() = 0;
    // Read from the system's tables: no packet is sent. nullopt without a default route.
    virtual std::optional<LanGateway> DefaultGateway() = 0;

    // Environment and clock.
    virtual std::string Environment(const std::string& name) = 0;
    virtual QDateTime Now() = 0;            // local date and time
    virtual double MonotonicMs() = 0;       // never goes back, never wraps at midnight
    // Handles the window's events for at most maxMs, returning earlier when the wait may be over.
    virtual void WaitForEvents(double maxMs) = 0;
    virtual std::unique_ptr<Ticker> CreateTicker() = 0;
    // Runs work on a thread of its own, then done on this one while context lives: done never runs once context is
    // destroyed. work may touch no widget and call nothing of this platform. Before the program ends it waits for
    // work still running, so a file being written is written whole.
    virtual void RunAside(QObject* context, std::function<void()> work, std::function<void()> done) = 0;

    // Desktop.
    // Hands a file to the program the desktop associates with its type; false when no program took it.
    virtual bool OpenDocument(const QString& path, const QString& workingFolder) = 0;
    virtual void ShowMessage(QWidget* parent, const QString& text, const QString& title) = 0;
    // A modal question with two buttons; true when the user chose yes. Closing the box answers no.
    virtual bool Ask(QWidget* parent, const QString& text, const QString& title, const QString& yes,
                     const QString& no) = 0;
    // The file the user chooses to save to, suggested first (a folder and a name); empty when they cancel. The
    // desktop's own dialog asks before it replaces a file.
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
    virtual QString ProgramFolder() = 0;
    // The folder the report is written to: the user's home on a desktop that has one.
    virtual QString ReportFolder() = 0;
    // The folder the user's own data of this program is kept in (the memory of known devices); empty when the
    // system names none.
    virtual QString DataFolder() = 0;
    // A text file's bytes as the desktop's own text editor reads them right, accents included.
    virtual QByteArray TextFileBytes(const QString& text) = 0;
    // The remedy for topic on this system, in Spanish, as the closing lines of the message that tells of it. For the
    // topics of opening a file: why the last OpenDocument that failed did not open it, and the remedy for that.
    virtual QString Advice(AdviceTopic topic) = 0;
    // What stands in the way, in this system's own terms, as the one line the event log keeps of it; empty for a
    // topic the log does not record.
    virtual std::string LogCause(AdviceTopic topic) = 0;
    // The folder of the IEEE registry files that name a network card's maker: the system's own copy where it keeps
    // one, else the copy that travels with the program.
    virtual QString CardMakerFolder() = 0;
};

}  // namespace platform
