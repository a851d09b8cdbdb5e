/*
 * Turns scan results and stored records into what the known-devices window uses. MacKey normalizes
 * a typed MAC, NetworkOf picks the subnet that most of a scan's addresses fall in and names its
 * gateway, and MemoryLines writes a device's remembered history as lines of text.
 */
#include "window/DeviceMemory.h"

#include <map>

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include "namerules/VisibleName.h"
#include "platform/net/InetAddr.h"
#include "probes/modMac.h"

namespace {

// "192.168.1.0/24" for 192.168.1.37; empty for a text that is not a dotted address.
std::string SubnetOf(const std::string& dotted)
{
    const QStringList parts = QString::fromStdString(dotted).split(u'.');
    if (parts.size() != 4)
        return {};
    for (const QString& part : parts) {
        bool ok = false;
        // toUInt fails on an empty or non-numeric part, so "1..2.3" and "a.b.c.d" give empty, and
        // so does a part of 256.
        if (part.toUInt(&ok) > 255 || !ok)
            return {};
    }
    return (parts[0] + u'.' + parts[1] + u'.' + parts[2] + QStringLiteral(".0/24")).toStdString();
}

QString Shown(const std::string& when)
{
    const QDateTime time = QDateTime::fromString(QString::fromStdString(when), Qt::ISODate);
    return time.isValid() ? time.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString::fromStdString(when);
}

}  // namespace

std::string MacKey(const QString& macText)
{
    // Six pairs of hex digits separated by - or :, so "00:1a:2b:3c:4d:5e" becomes
    // "00-1A-2B-3C-4D-5E"; anything else gives an empty key.
    static const QRegularExpression mac(QStringLiteral("^[0-9A-Fa-f]{2}([-:][0-9A-Fa-f]{2}){5}$"));
    const QString text = macText.trimmed();
    if (!mac.match(text).hasMatch())
        return {};
    QString key = text.toUpper();
    key.replace(u':', u'-');
    return key.toStdString();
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
    // A gateway of 0 leaves Gateway empty.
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
            // When several rows match, the last one's MAC is kept; when none has a MAC, the dotted
            // address is used.
            if (network.Gateway.empty())
                network.Gateway = gateway;
        }
    }
    return network;
}

QString MemoryLines(const known::Memory& memory)
{
    QStringList lines;
    // The first-seen line is always written. Shown returns any text it cannot read as an ISO time
    // unchanged, an empty one included.
    lines << QStringLiteral("Visto por primera vez: ") + Shown(memory.FirstSeen);
    if (!memory.LastSeen.empty())
        lines << QStringLiteral("Visto por última vez: ") + Shown(memory.LastSeen);
    for (const auto& earlier : memory.Before) {
        // The names were a row's once, from the network: shown by the same rule as then.
        QString line = QStringLiteral("Antes: ") + QString::fromStdU16String(namerules::VisibleName16(earlier.Address));
        const QString name = QString::fromStdU16String(namerules::VisibleName16(earlier.Name));
        if (!name.isEmpty())
            line += QStringLiteral(" «") + name + QStringLiteral("»");
        lines << line;
    }
    // The lines end without a trailing newline.
    return lines.join(u'\n');
}
