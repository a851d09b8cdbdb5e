#include "scan/MemoryVisit.h"

#include <filesystem>
#include <map>

#include <QRegularExpression>
#include <QStringList>

#include "platform/net/InetAddr.h"
#include "probes/modMac.h"

namespace scan {

namespace {

// "192.168.1.0/24" for 192.168.1.37; empty for a text that is not a dotted address.
std::string SubnetOf(const std::string& dotted)
{
    const QStringList parts = QString::fromStdString(dotted).split(u'.');
    if (parts.size() != 4)
        return {};
    for (const QString& part : parts) {
        bool ok = false;
        if (part.toUInt(&ok) > 255 || !ok)
            return {};
    }
    return (parts[0] + u'.' + parts[1] + u'.' + parts[2] + QStringLiteral(".0/24")).toStdString();
}

}  // namespace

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

std::optional<known::Network> NetworkOf(const std::vector<known::Sighting>& rows,
                                        const std::optional<platform::LanGateway>& route)
{
    std::map<std::string, int> counts;
    std::string subnet;
    int best = 0;
    for (const auto& row : rows) {
        const std::string candidate = SubnetOf(row.Address);
        if (candidate.empty())
            continue;
        const int count = ++counts[candidate];
        if (count > best) {
            best = count;
            subnet = candidate;
        }
    }
    if (subnet.empty())
        return std::nullopt;

    known::Network network{subnet, {}};
    if (route && route->Gateway != 0) {
        const std::string gateway = platform::net::DottedText(route->Gateway);
        if (route->GatewayMac) {
            const std::vector<std::uint8_t> mac(route->GatewayMac->begin(), route->GatewayMac->end());
            network.Gateway = modMac::FormatMacAddress(mac, QStringLiteral("-")).toStdString();
        } else {
            // A scan that listed the gateway learnt its MAC, which the table may not have held yet.
            for (const auto& row : rows)
                if (row.Address == gateway && !row.Mac.empty())
                    network.Gateway = row.Mac;
            if (network.Gateway.empty())
                network.Gateway = gateway;
        }
    }
    return network;
}

std::optional<known::Remembered> RememberScan(platform::Platform& os, const ScanResult& result,
                                              std::int64_t maxBytes, int busyWaitMs)
{
    const QString folder = os.DataFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const std::vector<known::Sighting> rows = SightingsOf(result.Hosts);
    const std::optional<known::Network> network = NetworkOf(rows, os.DefaultGateway());
    if (!network)
        return std::nullopt;

    known::ScanFacts facts;
    facts.Mode = result.Mode;
    facts.Started = result.Started.toString(Qt::ISODate).toStdString();
    facts.Ended = result.Ended.toString(Qt::ISODate).toStdString();
    facts.Stopped = result.Stopped;
    known::Remembered remembered = known::RememberScan(std::filesystem::path(folder.toStdU16String()), *network,
                                                       facts, rows, maxBytes, busyWaitMs);
    if (!remembered.Problem.empty())
        os.LogError(remembered.Problem);
    return remembered;
}

}  // namespace scan
