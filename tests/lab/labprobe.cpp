// Runs one operation of the real Linux platform and prints its result as key=value lines, for the lab tests.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include "platform/InetAddr.h"
#include "platform/linux/IcmpEcho.h"
#include "platform/linux/LinuxPlatform.h"

namespace {

using Args = std::vector<std::string>;

struct Verb {
    std::string Usage;
    std::size_t MinArgs;
    std::function<int(platform::Platform&, const Args&)> Run;
};

std::string Arg(const Args& args, std::size_t i)
{
    return i < args.size() ? args[i] : std::string();
}

std::string MacText(const std::array<std::uint8_t, 8>& mac, std::uint32_t length)
{
    std::string text;
    char pair[4];
    for (std::uint32_t i = 0; i < length && i < mac.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02X", mac[i]);
        text += (i ? "-" : "") + std::string(pair);
    }
    return text;
}

int Echo(platform::Platform& os, const Args& args)
{
    platform::EchoReplyBuffer reply{};
    const auto replies = os.SendEcho(platform::InetAddr(Arg(args, 0)), "EchoThis", reply, 200);
    const auto status = static_cast<std::int32_t>(reply.Status);
    std::printf("result=%d\nreplies=%u\nstatus=%u\npath=%s\n", replies ? status : -status, replies, reply.Status,
                platform::sys::EchoPathName(platform::sys::LastEchoPath()));
    if (replies)
        std::printf("from=%s\nttl=%u\ndata=%.*s\n", platform::DottedText(reply.Address).c_str(), reply.Ttl,
                    static_cast<int>(std::min<std::size_t>(reply.DataSize, reply.Data.size())), reply.Data.data());
    return 0;
}

int Arp(platform::Platform& os, const Args& args)
{
    std::array<std::uint8_t, 8> mac{};
    std::uint32_t length = 6;
    const auto result = os.SendArp(platform::InetAddr(Arg(args, 0)), mac, length);
    std::uint32_t firstWord = 0;
    std::memcpy(&firstWord, mac.data(), 4);
    const bool found = result == platform::ArpNoError && firstWord != 0 && length != 0;
    std::printf("found=%s\ncode=%u\n", found ? "true" : "false", result);
    if (found)
        std::printf("mac=%s\n", MacText(mac, length).c_str());
    return 0;
}

int Reverse(platform::Platform& os, const Args& args)
{
    const auto address = platform::InetAddr(Arg(args, 0));
    const std::string name = address == platform::InaddrNone ? std::string() : os.ReverseName(address);
    std::printf("name=%s\n", name.c_str());
    return 0;
}

int Resolve(platform::Platform& os, const Args& args)
{
    const std::string name = Arg(args, 0);
    std::string query = name;
    if (name.empty() && !os.LocalHostName(query))
        query.clear();
    const auto bytes = os.ResolveName(query);
    std::string text;
    if (bytes)
        for (std::size_t i = 0; i < bytes->size(); ++i)
            text += (i ? "." : "") + std::to_string((*bytes)[i]);
    std::printf("address=%s\n", text.c_str());
    return 0;
}

int HostName(platform::Platform& os, const Args&)
{
    std::string name;
    const bool ok = os.LocalHostName(name);
    std::printf("ok=%s\nname=%s\n", ok ? "true" : "false", name.c_str());
    return 0;
}

// The neighbourhood enumeration: its result code, how long it took and one name= line per record, in order.
int Browse(platform::Platform& os, const Args&)
{
    const double started = os.MonotonicMs();
    const auto buffer = os.EnumerateServers();
    const double elapsed = os.MonotonicMs() - started;
    std::printf("result=%u\ncount=%u\nms=%.0f\n", buffer->Result, buffer->EntriesRead, elapsed);
    for (const auto& record : buffer->Records)
        std::printf("name=%s\n", record.Name ? QString::fromUtf16(record.Name).toStdString().c_str() : "");
    return 0;
}

const std::map<std::string, Verb>& Verbs()
{
    static const std::map<std::string, Verb> verbs = {
        {"echo", {"ADDRESS", 1, Echo}},
        {"arp", {"ADDRESS", 1, Arp}},
        {"reverse", {"ADDRESS", 1, Reverse}},
        {"resolve", {"[NAME]  (no name: this machine)", 0, Resolve}},
        {"hostname", {"", 0, HostName}},
        {"browse", {"", 0, Browse}},
    };
    return verbs;
}

int Usage()
{
    std::fprintf(stderr, "usage: labprobe VERB [ARGS]\n");
    for (const auto& [name, verb] : Verbs())
        std::fprintf(stderr, "  labprobe %s %s\n", name.c_str(), verb.Usage.c_str());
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
    const Args args(argv + 2, argv + argc);
    if (args.size() < verb->second.MinArgs)
        return Usage();
    platform::LinuxPlatform os;
    const int code = verb->second.Run(os, args);
    std::fflush(stdout);
    return code;
}
