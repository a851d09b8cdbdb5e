/*
 * Turns a finished scan into what the known-devices memory records, and makes the visit to the
 * store. EntryOf and RememberScan both pass FolderFor first, then build the entry with EntryWith,
 * which keys each host through SightingsOf and MacKey. EntryOf finds the walked network itself,
 * which may echo the gateway; RememberScan takes the one the caller already walked, visits the
 * store and logs any problem. Remember alone touches the store.
 */
#include "scan/MemoryVisit.h"

#include <filesystem>

#include <QRegularExpression>

#include "scan/ScanNetwork.h"

namespace scan {

// Accepts only six hex pairs joined by '-' or ':', even mixed: " 00:1a:2b:3c:4d:5e " trims,
// upper-cases and becomes "00-1A-2B-3C-4D-5E"; "MAC Error" or an empty text gives an empty key.
std::string MacKey(const QString& macText)
{
    // Static, so the pattern is compiled once for every call.
    static const QRegularExpression mac(QStringLiteral("^[0-9A-Fa-f]{2}([-:][0-9A-Fa-f]{2}){5}$"));
    const QString text = macText.trimmed();
    if (!mac.match(text).hasMatch())
        return {};
    QString key = text.toUpper();
    key.replace(u':', u'-');
    return key.toStdString();
}

std::vector<known::Sighting> SightingsOf(const std::vector<FoundHost>& hosts)
{
    std::vector<known::Sighting> rows;
    rows.reserve(hosts.size());
    // A host no service named (Source None) is stored without a name, so the window's "Router/AP"
    // label never enters the memory.
    for (const FoundHost& host : hosts)
        rows.push_back({MacKey(host.Mac), host.Address.toStdString(),
                        host.Source == platform::NameSource::None ? std::string() : host.Name.toStdString(),
                        static_cast<int>(host.Source), host.Echo});
    return rows;
}

namespace {

MemoryEntry EntryWith(const QString& folder, const known::Network& network, const ScanResult& result)
{
    MemoryEntry entry;
    entry.Folder = std::filesystem::path(folder.toStdU16String());
    entry.Network = network;
    entry.Facts.Mode = result.Mode;
    // Both times are stored as ISO 8601 text.
    entry.Facts.Started = result.Started.toString(Qt::ISODate).toStdString();
    entry.Facts.Ended = result.Ended.toString(Qt::ISODate).toStdString();
    entry.Facts.Stopped = result.Stopped;
    entry.Rows = SightingsOf(result.Hosts);
    return entry;
}

// The user's data folder for the visit of result; nullopt when there is nothing to record: no data folder, or no
// host found.
std::optional<QString> FolderFor(platform::Platform& os, const ScanResult& result)
{
    const QString folder = os.DataFolder();
    if (folder.isEmpty())
        return std::nullopt;
    // A scan that found nobody, not even the router, most often found no network: it would tell every device gone.
    if (result.Hosts.empty())
        return std::nullopt;
    return folder;
}

std::optional<known::Remembered> Logged(platform::Platform& os, known::Remembered remembered)
{
    // A problem is only logged: the result still goes back to the caller.
    if (!remembered.Problem.empty())
        os.LogError(remembered.Problem);
    return remembered;
}

}  // namespace

std::optional<MemoryEntry> EntryOf(platform::Platform& os, const ScanResult& result)
{
    const std::optional<QString> folder = FolderFor(os, result);
    if (!folder)
        return std::nullopt;
    // Gives nullopt when the local address is not a dotted address, so there is no /24 to key by.
    const std::optional<ScanNetwork> network = WalkedNetwork(os, result);
    if (!network)
        return std::nullopt;
    return EntryWith(*folder, network->Network, result);
}

known::Remembered Remember(const MemoryEntry& entry, std::int64_t maxBytes, int busyWaitMs)
{
    return known::RememberScan(entry.Folder, entry.Network, entry.Facts, entry.Rows, maxBytes, busyWaitMs);
}

std::optional<known::Remembered> RememberScan(platform::Platform& os, const ScanResult& result,
                                              const ScanNetwork& walked, std::int64_t maxBytes, int busyWaitMs,
                                              int absentAfter)
{
    const std::optional<QString> folder = FolderFor(os, result);
    if (!folder)
        return std::nullopt;
    MemoryEntry entry = EntryWith(*folder, walked.Network, result);
    // Only this path sets AbsentAfter; an entry from EntryOf keeps ScanFacts' default.
    entry.Facts.AbsentAfter = absentAfter;
    return Logged(os, Remember(entry, maxBytes, busyWaitMs));
}

}  // namespace scan
