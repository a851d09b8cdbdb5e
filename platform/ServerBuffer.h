// The neighbourhood enumeration's answer: a result code and one record per machine.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "platform/NameSource.h"

namespace platform {

constexpr std::uint32_t EnumSuccess = 0;
constexpr std::uint32_t EnumMoreData = 234;
constexpr std::uint32_t EnumNoNetwork = 6118;  // no interface could send a query

struct ServerInfo100 {
    std::uint32_t PlatformId = 500;
    const char16_t* Name = nullptr;  // NUL-terminated, valid while the buffer lives
    NameSource Source = NameSource::DnsSdBrowse;  // the service that announced the name
    // The browse's own entry behind the name, which Platform::ResolveServer answers for; nullopt for a name
    // that only the system resolver can reach.
    std::optional<std::uint32_t> Entry;
};

class ServerBuffer {
public:
    ServerBuffer() = default;
    // A copy's records would still point at the original's names; a move takes the names along.
    ServerBuffer(const ServerBuffer&) = delete;
    ServerBuffer& operator=(const ServerBuffer&) = delete;
    ServerBuffer(ServerBuffer&&) = default;
    ServerBuffer& operator=(ServerBuffer&&) = default;

    std::uint32_t Result = EnumSuccess;
    std::uint32_t EntriesRead = 0;
    std::vector<ServerInfo100> Records;

    // Appends a record; nullopt gives a record whose name pointer is null.
    void Add(const std::optional<std::u16string>& name, NameSource source = NameSource::DnsSdBrowse,
             std::optional<std::uint32_t> entry = std::nullopt);

private:
    std::list<std::u16string> m_names;  // a list keeps every name's address stable
};

}  // namespace platform
