// The network a scan walked, which keys it in the memory: the sweep's /24 on the adapter it started from, the
// neighbourhood's LAN adapter, each with the gateway of that adapter's default route.
#pragma once

#include <optional>

#include <QString>

#include "known/Records.h"
#include "platform/Platform.h"
#include "scan/ScanResult.h"

namespace scan {

struct ScanNetwork {
    known::Network Network;  // the /24, the gateway by its MAC (else its address) and the gateway's address
    QString Local;           // this machine's address on it
    QString Adapter;         // what the user knows the adapter by ("Ethernet"); empty when no adapter holds Local
};

// The network result walked; nullopt for a sweep that had no address to start from, or a neighbourhood scan on a
// machine with no address on a network. The gateway's MAC is found the same way after every scan: the neighbour
// table's, which the sweep's echo to the gateway has just filled; else the MAC the scan itself found at the
// gateway's address; else, when the scan sent the gateway no echo, one echo, which has the system resolve it, and the
// table again. Where it
// still can't be had, the gateway's address stands for it, and the memory takes the network it knows for that
// subnet and gateway address. A gateway echo goes out only when the table lacks the gateway's MAC, and gets a record
// of its own, so the scan's echo record keeps what its last echo left.
std::optional<ScanNetwork> WalkedNetwork(platform::Platform& os, const ScanResult& result);

}  // namespace scan
