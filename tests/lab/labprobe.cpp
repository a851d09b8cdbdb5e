// Runs one probe (or platform operation) on the real Linux platform and prints the result as key=value lines,
// for the lab tests.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include "platform/net/InetAddr.h"
#include "probes/modIP.h"
#include "probes/modMac.h"
#include "tests/lab/NeighbourLines.h"
#include "tests/lab/RecordingPlatform.h"

namespace {

using Args = std::vector<std::string>;

// Usage() prints Usage after the verb's name. main checks MinArgs against the arguments that
// follow the verb. Run gets those arguments and returns the process's exit code.
struct Verb {
    std::string Usage;
    std::size_t MinArgs;
    std::function<int(RecordingPlatform&, const Args&)> Run;
};

// A missing argument becomes an empty string, so resolve with no NAME passes an empty name on.
std::string Arg(const Args& args, std::size_t i)
{
    return i < args.size() ? args[i] : std::string();
}

// Command-line arguments arrive as bytes in the local 8-bit encoding and are turned into text with
// it.
QString Text(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes);
}

// The probes' answer for one address, through one echo record as the window keeps it.
void PrintEcho(RecordingPlatform& os, const QString& address, modIP::EchoReply& reply)
{
    // replies and path are not part of the result. The overridden SendEcho stored them in os
    // during this call.
    const std::int32_t result = modIP::EchoHost(os, address, reply);
    std::printf("result=%d\nreplies=%u\nstatus=%u\npath=%s\n", result, os.LastEchoReplies, reply.Status,
                platform::sys::EchoPathName(os.LastEchoPath));
    // from, ttl and data are printed only for a result of 0. The printed data length is DataSize
    // capped at Data.size(), so %.*s never reads past the buffer.
    if (result == 0)
        std::printf("from=%s\nttl=%u\ndata=%.*s\n", platform::net::DottedText(reply.Address).c_str(), reply.Ttl,
                    static_cast<int>(std::min<std::size_t>(reply.DataSize, reply.Data.size())), reply.Data.data());
}

int Echo(RecordingPlatform& os, const Args& args)
{
    modIP::EchoReply reply{};
    PrintEcho(os, Text(Arg(args, 0)), reply);
    return 0;
}

// Several addresses in a row through the same record, as a sweep does: one "address=result" line each.
int Echoes(RecordingPlatform& os, const Args& args)
{
    // One record serves every address in turn, so each EchoHost starts from what the previous one
    // left in it.
    modIP::EchoReply reply{};
    for (const auto& address : args)
        std::printf("%s=%d\n", address.c_str(), modIP::EchoHost(os, Text(address), reply));
    return 0;
}

int Arp(RecordingPlatform& os, const Args& args)
{
    QString mac;
    // code is the raw SendArp result the override kept. It stays 0 if the lookup made no SendArp
    // call, since each run builds a new platform.
    const bool found = modMac::LookupMacAddress(os, Text(Arg(args, 0)), mac, QStringLiteral("-"));
    std::printf("found=%s\ncode=%u\n", found ? "true" : "false", os.LastArpResult);
    if (found)
        std::printf("mac=%s\n", mac.toStdString().c_str());
    return 0;
}

int Reverse(RecordingPlatform& os, const Args& args)
{
    // Starts at None, so "none" is printed unless ResolveAddressName sets another source.
    platform::NameSource source = platform::NameSource::None;
    const QString name = modIP::ResolveAddressName(os, Text(Arg(args, 0)), source);
    static const std::map<platform::NameSource, const char*> sourceNames = {
        {platform::NameSource::None, "none"},          {platform::NameSource::HostsOrDns, "hosts-or-dns"},
        {platform::NameSource::Mdns, "mdns"},          {platform::NameSource::Netbios, "netbios"},
        {platform::NameSource::DnsSdBrowse, "dns-sd"}, {platform::NameSource::WsDiscovery, "ws-discovery"}};
    // at() throws std::out_of_range for a source missing from this map, which ends the run without
    // printing.
    std::printf("name=%s\nsource=%s\n", name.toStdString().c_str(), sourceNames.at(source));
    return 0;
}

int Resolve(RecordingPlatform& os, const Args& args)
{
    QString error;
    const QString address = modIP::ResolveHostAddress(os, Text(Arg(args, 0)), error);
    std::printf("address=%s\n", address.toStdString().c_str());
    return 0;
}

int HostName(RecordingPlatform& os, const Args&)
{
    std::string name;
    const bool ok = os.LocalHostName(name);
    // The name is printed even when ok is false.
    std::printf("ok=%s\nname=%s\n", ok ? "true" : "false", name.c_str());
    return 0;
}

// The neighbourhood enumeration: its result code, how long it took and one name= line per record, in order.
int Browse(RecordingPlatform& os, const Args&)
{
    // Only the EnumerateServers call is timed, on the platform's monotonic clock; %.0f rounds the
    // time to whole milliseconds.
    const double started = os.MonotonicMs();
    const auto buffer = os.EnumerateServers();
    const double elapsed = os.MonotonicMs() - started;
    std::printf("result=%u\ncount=%u\nms=%.0f\n", buffer->Result, buffer->EntriesRead, elapsed);
    for (const auto& record : buffer->Records)
        std::printf("name=%s\n", record.Name ? QString::fromUtf16(record.Name).toStdString().c_str() : "");
    return 0;
}

int Neighbours(RecordingPlatform& os, const Args&)
{
    PrintNeighbours(os);
    return 0;
}

const std::map<std::string, Verb>& Verbs()
{
    // Built once on the first call. Being a std::map, Usage() lists the verbs in alphabetical
    // order.
    static const std::map<std::string, Verb> verbs = {
        {"echo", {"ADDRESS", 1, Echo}},
        {"echoes", {"ADDRESS...  (one echo record for all, as a sweep)", 1, Echoes}},
        {"arp", {"ADDRESS", 1, Arp}},
        {"reverse", {"ADDRESS", 1, Reverse}},
        {"resolve", {"[NAME]  (no name: this machine)", 0, Resolve}},
        {"hostname", {"", 0, HostName}},
        {"browse", {"", 0, Browse}},
        {"neighbours", {"  (browse, then resolve every name as the window does)", 0, Neighbours}},
    };
    return verbs;
}

int Usage()
{
    std::fprintf(stderr, "usage: labprobe VERB [ARGS]\n");
    for (const auto& [name, verb] : Verbs())
        std::fprintf(stderr, "  labprobe %s %s\n", name.c_str(), verb.Usage.c_str());
    // Exit code 2 for every usage error: no verb, an unknown verb, or too few arguments.
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return Usage();
    const auto verb = Verbs().find(argv[1]);
    if (verb == Verbs().end())
        return Usage();
    // Only the arguments after the verb; the program name and the verb are left out.
    const Args args(argv + 2, argv + argc);
    if (args.size() < verb->second.MinArgs)
        return Usage();
    // A new platform per run, so the Last fields start at their defaults.
    RecordingPlatform os;
    const int code = verb->second.Run(os, args);
    std::fflush(stdout);
    return code;
}
