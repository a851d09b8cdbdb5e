// The network neighbourhood's machine names, handed one by one to whoever keeps them.
#include "probes/modServer.h"

#include <algorithm>
#include <string>

#include "namerules/VisibleText.h"

namespace modServer {

namespace {

// A flood of answers must not bury the window in rows; no real neighbourhood comes near this.
constexpr std::size_t MaxRowsPerCall = 1024;

}  // namespace

std::int32_t ListNeighbourhood(platform::Platform& os, const std::function<void(const ServerRow&)>& append)
{
    // The buffer is released when this pointer goes, on every path.
    const std::unique_ptr<platform::ServerBuffer> buffer = os.EnumerateServers();
    if (!buffer)
        return 0;
    if (buffer->Result == platform::EnumSuccess) {
        const std::size_t count =
            std::min({static_cast<std::size_t>(buffer->EntriesRead), buffer->Records.size(), MaxRowsPerCall});
        for (std::size_t i = 0; i < count; ++i) {
            const platform::ServerInfo100 record = buffer->Records[i];
            append({WideTextAt(record.Name), record.Source, record.Entry});
        }
    }
    return static_cast<std::int32_t>(buffer->EntriesRead);
}

QString WideTextAt(const char16_t* pointer)
{
    if (!pointer)
        return {};
    const std::size_t length = std::char_traits<char16_t>::length(pointer);
    if (length == 0)
        return {};
    return namerules::VisibleText(QString::fromUtf16(pointer, static_cast<qsizetype>(length)));
}

}  // namespace modServer
