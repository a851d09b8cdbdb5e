// One thing a host said about itself on the LAN, as the kind table reads it.
#pragma once

#include <string>

namespace kinds {

enum class Signal {
    DnsSdService,    // a DNS-SD service type it announces: "_ipp._tcp"
    DnsSdTxtKey,     // a TXT key of one of its services, with the service: "_airplay._tcp model"
    WsdType,         // a WS-Discovery type of its match, "{namespace}local": "{http://...}PrintDeviceType"
    NetbiosSuffix,   // a NetBIOS name suffix of its node status, two hex digits: "20", "1B"
    SsdpDeviceType,  // the deviceType of its UPnP description, without the version: "urn:...:device:MediaRenderer"
    Gateway,         // it is the default route's gateway (the value is empty)
};

struct Evidence {
    Signal Kind = Signal::DnsSdService;
    std::string Value;
};

}  // namespace kinds
