// Where a host's name came from, so the window can tell the user how far to trust it.
#pragma once

namespace platform {

enum class NameSource {
    None,         // no service named the host
    HostsOrDns,   // the system resolver: the hosts file or DNS
    Mdns,         // a multicast DNS reverse lookup
    Netbios,      // a NetBIOS node status answer
    DnsSdBrowse,  // an announced DNS-SD service's host
    WsDiscovery,  // a WS-Discovery answer
    Ssdp,         // a UPnP device description, fetched from a device that answered an SSDP search
};

}  // namespace platform
