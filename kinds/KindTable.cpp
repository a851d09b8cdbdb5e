// Strengths weigh how often other kinds announce the same thing: a multifunction printer announces _uscan._tcp
// beside _ipp._tcp, so printing outweighs scanning; a router is the gateway whatever else it serves. What many kinds
// announce alike tells nothing and has no row: _smb._tcp and NetBIOS <20> (every PC that shares a folder, and NAS
// boxes), _raop._tcp (Macs, TVs and speakers), _rfb._tcp, _companion-link._tcp (every Apple device).
#include "kinds/KindTable.h"

#include <array>

namespace kinds {

namespace {


constexpr std::array Rows = {
    // DNS-SD service types.
    KindRow{Signal::DnsSdService, "_ipp._tcp", Printer, 4},
    KindRow{Signal::DnsSdService, "_ipps._tcp", Printer, 4},
    KindRow{Signal::DnsSdService, "_printer._tcp", Printer, 4},
    KindRow{Signal::DnsSdService, "_pdl-datastream._tcp", Printer, 4},
    KindRow{Signal::DnsSdService, "_uscan._tcp", Scanner, 3},
    KindRow{Signal::DnsSdService, "_uscans._tcp", Scanner, 3},
    KindRow{Signal::DnsSdService, "_scanner._tcp", Scanner, 3},
    KindRow{Signal::DnsSdService, "_googlecast._tcp", TvOrPlayer, 3},
    KindRow{Signal::DnsSdService, "_airplay._tcp", TvOrPlayer, 2},
    KindRow{Signal::DnsSdService, "_spotify-connect._tcp", Speaker, 2},
    KindRow{Signal::DnsSdService, "_sonos._tcp", Speaker, 3},
    KindRow{Signal::DnsSdService, "_hap._tcp", HomeAutomation, 3},
    KindRow{Signal::DnsSdService, "_home-assistant._tcp", HomeAutomation, 3},
    KindRow{Signal::DnsSdService, "_axis-video._tcp", Camera, 3},
    KindRow{Signal::DnsSdService, "_apple-mobdev2._tcp", PhoneOrTablet, 3},
    KindRow{Signal::DnsSdService, "_workstation._tcp", Computer, 2},
    KindRow{Signal::DnsSdService, "_afpovertcp._tcp", NasOrServer, 2},
    // DNS-SD TXT keys that only one kind writes.
    KindRow{Signal::DnsSdTxtKey, "_ipp._tcp pdl", Printer, 4},
    KindRow{Signal::DnsSdTxtKey, "_airplay._tcp model", TvOrPlayer, 2},
    // WS-Discovery types.
    KindRow{Signal::WsdType, "{http://schemas.microsoft.com/windows/2006/08/wdp/print}PrintDeviceType", Printer, 4},
    KindRow{Signal::WsdType, "{http://schemas.microsoft.com/windows/2006/08/wdp/scan}ScanDeviceType", Scanner, 3},
    KindRow{Signal::WsdType, "{http://schemas.microsoft.com/windows/2006/08/wdp/pub}Computer", Computer, 2},
    // NetBIOS suffixes: a domain's master browser or controller is a server.
    KindRow{Signal::NetbiosSuffix, "1B", NasOrServer, 3},
    KindRow{Signal::NetbiosSuffix, "1C", NasOrServer, 3},
    // UPnP device types.
    KindRow{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:InternetGatewayDevice", Router, 3},
    KindRow{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:WLANAccessPointDevice", AccessPoint, 3},
    KindRow{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:Printer", Printer, 4},
    KindRow{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:Scanner", Scanner, 3},
    KindRow{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:MediaRenderer", TvOrPlayer, 2},
    KindRow{Signal::SsdpDeviceType, "urn:dial-multiscreen-org:device:dial", TvOrPlayer, 3},
    KindRow{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:MediaServer", NasOrServer, 2},
    KindRow{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:ZonePlayer", Speaker, 3},
    KindRow{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:DigitalSecurityCamera", Camera, 3},
    // The default route's gateway routes, whatever else it announces.
    KindRow{Signal::Gateway, "", Router, 3},
};

}  // namespace

std::span<const KindRow> KindTable()
{
    return Rows;
}

}  // namespace kinds
