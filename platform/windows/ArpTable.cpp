// SendARP and GetIpNetTable2. ResolveIpNetEntry2 would resolve an absent row on demand, but under wine it ends
// the process; the echo that comes before every lookup has made the stack resolve the neighbour already.
#include "platform/windows/ArpTable.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <algorithm>

#include "platform/windows/Adapters.h"
#include "platform/windows/HardwareAddress.h"

namespace platform::win {

namespace {

// The ArpService over the real IP Helper calls. It keeps no state, so each function below builds
// its own.
class IpHelperArp : public ArpService {
public:
    std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length) override
    {
        // SendARP takes its length as an in/out ULONG. It is copied in and back so the caller's
        // length ends as SendARP left it. A source address of 0 lets the stack choose one.
        ULONG room = length;
        const DWORD result = ::SendARP(destination, 0, mac.data(), &room);
        length = room;
        // The raw Win32 code is returned; LookupHardwareAddress maps it.
        return result;
    }

    std::optional<std::vector<NeighbourRow>> NeighbourRows() override
    {
        MIB_IPNET_TABLE2* table = nullptr;
        if (::GetIpNetTable2(AF_INET, &table) != NO_ERROR || !table)
            return std::nullopt;
        std::vector<NeighbourRow> rows;
        for (ULONG i = 0; i < table->NumEntries; ++i) {
            const MIB_IPNET_ROW2& entry = table->Table[i];
            if (entry.Address.si_family != AF_INET)
                continue;
            NeighbourRow row;
            row.Address = entry.Address.Ipv4.sin_addr.s_addr;
            row.InterfaceIndex = entry.InterfaceIndex;
            // The copied length is capped at the array's size so PhysicalAddress is never
            // overread.
            const ULONG length = std::min<ULONG>(entry.PhysicalAddressLength, IF_MAX_PHYS_ADDRESS_LENGTH);
            row.Mac.assign(entry.PhysicalAddress, entry.PhysicalAddress + length);
            row.Unreachable = entry.State == NlnsUnreachable || entry.IsUnreachable;
            // The cast relies on NeighbourState using the same values as NL_NEIGHBOR_STATE.
            row.State = static_cast<NeighbourState>(entry.State);
            // For unreachable rows LastReachableMs stays 0, which PresentNeighbour treats as no
            // time at all.
            if (!row.Unreachable)
                row.LastReachableMs = entry.ReachabilityTime.LastReachable;
            rows.push_back(std::move(row));
        }
        ::FreeMibTable(table);
        return rows;
    }
};

}  // namespace

std::uint32_t LookupNeighbour(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length)
{
    IpHelperArp service;
    // The interfaces are read again for each lookup, so an address change is seen at once.
    return LookupHardwareAddress(service, ListInterfaces(), destination, mac, length);
}

std::optional<NeighbourSighting> ReadNeighbourMac(std::uint32_t address, double sinceAgeMs)
{
    IpHelperArp service;
    const auto rows = service.NeighbourRows();
    if (!rows)
        return std::nullopt;
    // An unreadable neighbour table gives nullopt before the adapters are read.
    return PresentNeighbour(InterfacesOf(ReadAdapters()), *rows, address, sinceAgeMs);
}

std::optional<LanGateway> ReadDefaultRoute()
{
    IpHelperArp service;
    // The adapters are read once and used for both the interfaces and the routes, so both see the
    // same list. An unreadable neighbour table becomes empty, so the route still returns, only
    // without the gateway's MAC.
    const std::vector<AdapterRecord> adapters = ReadAdapters();
    return DefaultRouteOf(InterfacesOf(adapters), DefaultRoutesOf(adapters, ReadForwardTable()),
                          service.NeighbourRows().value_or(std::vector<NeighbourRow>{}));
}

}  // namespace platform::win
