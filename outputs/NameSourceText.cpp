/*
 * Maps each name source to the Spanish label a row's hover and the spreadsheet file's column show.
 */
#include "outputs/NameSourceText.h"

QString NameSourceText(platform::NameSource source)
{
    switch (source) {
    case platform::NameSource::HostsOrDns: return QStringLiteral("archivo hosts o DNS");
    case platform::NameSource::Mdns: return QStringLiteral("mDNS");
    case platform::NameSource::Netbios: return QStringLiteral("NetBIOS");
    case platform::NameSource::DnsSdBrowse: return QStringLiteral("exploración DNS-SD");
    case platform::NameSource::WsDiscovery: return QStringLiteral("WS-Discovery");
    case platform::NameSource::Ssdp: return QStringLiteral("SSDP/UPnP");
    // None breaks out to the sentence below, which also answers any value outside the listed
    // cases.
    case platform::NameSource::None: break;
    }
    return QStringLiteral("ninguno: ningún servicio dio su nombre");
}
