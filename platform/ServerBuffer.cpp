// Record storage for the neighbourhood enumeration.
#include "platform/ServerBuffer.h"

namespace platform {

// The name is copied into m_names first so the record points at the list's copy, which stays put
// as later names are added; EntriesRead then follows the record count.
void ServerBuffer::Add(const std::optional<std::u16string>& name, NameSource source,
                       std::optional<std::uint32_t> entry)
{
    ServerInfo100 record;
    record.Source = source;
    record.Entry = entry;
    if (name) {
        m_names.push_back(*name);
        record.Name = m_names.back().c_str();
    }
    Records.push_back(record);
    EntriesRead = static_cast<std::uint32_t>(Records.size());
}

}  // namespace platform
