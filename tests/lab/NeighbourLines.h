// The enumeration as the window uses it, printed for the labs by the Linux and the Windows probe alike.
#pragma once

#include <cstdio>
#include <string>

#include <QString>

#include "platform/Platform.h"

inline const char* NameSourceText(platform::NameSource source)
{
    switch (source) {
    case platform::NameSource::DnsSdBrowse:
        return "dnssd";
    case platform::NameSource::WsDiscovery:
        return "wsd";
    default:
        return "other";
    }
}

// Each name, where it came from, and what the platform then resolves it to (the window's next step), as
// "host=name|source|address" lines after the result, the count and the enumeration's time.
inline void PrintNeighbours(platform::Platform& os)
{
    const double started = os.MonotonicMs();
    const auto buffer = os.EnumerateServers();
    const double elapsed = os.MonotonicMs() - started;
    std::printf("result=%u\ncount=%u\nms=%.0f\n", buffer->Result, buffer->EntriesRead, elapsed);
    for (const auto& record : buffer->Records) {
        const std::string name = record.Name ? QString::fromUtf16(record.Name).toStdString() : std::string();
        const auto address = record.Entry ? os.ResolveServer(*record.Entry) : os.ResolveName(name);
        std::string dotted;
        if (address && address->size() == 4)
            for (std::size_t i = 0; i < 4; ++i)
                dotted += (i ? "." : "") + std::to_string((*address)[i]);
        std::printf("host=%s|%s|%s\n", name.c_str(), NameSourceText(record.Source), dotted.c_str());
    }
    std::fflush(stdout);
}
