#include "scan/MemoryVisit.h"

#include <filesystem>

#include <QRegularExpression>

#include "scan/ScanNetwork.h"

namespace scan {

std::string MacKey(const QString& macText)
{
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
    for (const FoundHost& host : hosts)
        rows.push_back({MacKey(host.Mac), host.Address.toStdString(),
                        host.Source == platform::NameSource::None ? std::string() : host.Name.toStdString(),
                        static_cast<int>(host.Source), host.Echo});
    return rows;
}

std::optional<known::Remembered> RememberScan(platform::Platform& os, const ScanResult& result,
                                              std::int64_t maxBytes, int busyWaitMs,
                                              std::optional<known::Network>* walked)
{
    const QString folder = os.DataFolder();
    if (folder.isEmpty())
        return std::nullopt;
    // A scan that found nobody, not even the router, most often found no network: it would tell every device gone.
    if (result.Hosts.empty())
        return std::nullopt;
    const std::optional<ScanNetwork> network = WalkedNetwork(os, result);
    if (!network)
        return std::nullopt;
    if (walked)
        *walked = network->Network;
    return RememberScan(os, result, *network, maxBytes, busyWaitMs);
}

std::optional<known::Remembered> RememberScan(platform::Platform& os, const ScanResult& result,
                                              const ScanNetwork& walked, std::int64_t maxBytes, int busyWaitMs)
{
    const QString folder = os.DataFolder();
    if (folder.isEmpty() || result.Hosts.empty())
        return std::nullopt;
    const std::vector<known::Sighting> rows = SightingsOf(result.Hosts);

    known::ScanFacts facts;
    facts.Mode = result.Mode;
    facts.Started = result.Started.toString(Qt::ISODate).toStdString();
    facts.Ended = result.Ended.toString(Qt::ISODate).toStdString();
    facts.Stopped = result.Stopped;
    known::Remembered remembered = known::RememberScan(std::filesystem::path(folder.toStdU16String()), walked.Network,
                                                       facts, rows, maxBytes, busyWaitMs);
    if (!remembered.Problem.empty())
        os.LogError(remembered.Problem);
    return remembered;
}

}  // namespace scan
