#include "scan/ScanNetwork.h"

#include <algorithm>

#include "platform/net/InetAddr.h"
#include "probes/modIP.h"
#include "probes/modMac.h"
#include "scan/MemoryVisit.h"
#include "scan/Sweep.h"

namespace scan {

namespace {

// "192.168.1.0/24" for an address in 192.168.1.0/24; empty for a text that is not a dotted address.
QString SubnetOf(const QString& dotted)
{
    const std::uint32_t value = platform::net::InetAddr(dotted.toStdString());
    if (value == platform::net::InaddrNone || platform::net::DottedText(value) != dotted.toStdString())
        return {};
    return SweepPrefix(dotted) + QStringLiteral("0/24");
}

std::string MacTextOf(const std::array<std::uint8_t, 6>& mac)
{
    return modMac::FormatMacAddress(std::vector<std::uint8_t>(mac.begin(), mac.end()), QStringLiteral("-"))
        .toStdString();
}

// The gateway's MAC text as the scan left the neighbour table, or as the scan found it at the gateway's address.
std::string GatewayMacOf(const platform::LanGateway& route, const ScanResult& result)
{
    if (route.GatewayMac)
        return MacTextOf(*route.GatewayMac);
    const QString gateway = QString::fromStdString(platform::net::DottedText(route.Gateway));
    for (const FoundHost& host : result.Hosts)
        if (host.Address == gateway && !MacKey(host.Mac).empty())
            return MacKey(host.Mac);
    return {};
}

}  // namespace

std::optional<ScanNetwork> WalkedNetwork(platform::Platform& os, const ScanResult& result)
{
    std::optional<platform::LanGateway> route = os.DefaultGateway();
    ScanNetwork walked;
    // The sweep walked the /24 of the address it started from; the neighbourhood browsed the LAN, whose adapter the
    // default route names (the sweep would start from that adapter's address too).
    if (result.Mode == ScanMode::Sweep)
        walked.Local = result.Local;
    else
        walked.Local = route ? QString::fromStdString(platform::net::DottedText(route->LocalAddress))
                             : SweepStartAddress(os);
    const QString subnet = SubnetOf(walked.Local);
    if (subnet.isEmpty())
        return std::nullopt;
    walked.Network.Subnet = subnet.toStdString();
    walked.Adapter = modIP::AdapterLabel(os, walked.Local);

    // The router is this network's only when the default route leaves by the adapter the scan walked.
    const auto routesHere = [&] {
        return route && route->Gateway != 0 &&
               SubnetOf(QString::fromStdString(platform::net::DottedText(route->LocalAddress))) == subnet;
    };
    if (!routesHere())
        return walked;
    const std::string gateway = platform::net::DottedText(route->Gateway);
    walked.Network.GatewayAddress = gateway;
    std::string mac = GatewayMacOf(*route, result);
    const QString gatewayText = QString::fromStdString(gateway);
    const bool echoed = std::find(result.Echoed.begin(), result.Echoed.end(), gatewayText) != result.Echoed.end();
    if (mac.empty() && !echoed) {
        modIP::EchoReply reply{};
        modIP::EchoHost(os, gatewayText, reply);
        route = os.DefaultGateway();
        if (routesHere())
            mac = GatewayMacOf(*route, result);
    }
    walked.Network.Gateway = mac.empty() ? gateway : mac;
    return walked;
}

}  // namespace scan
