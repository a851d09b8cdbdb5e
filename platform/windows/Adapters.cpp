// GetAdaptersAddresses with the gateways, retried when the list grows between the size query and the call; the
// default routes and their metrics from GetIpForwardTable2.
#include "platform/windows/Adapters.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <netioapi.h>

#include <algorithm>

#include "platform/windows/WideCalls.h"
#include "platform/windows/WideText.h"

namespace platform::win {

namespace {

// Gives the address in network order only when the sockaddr is AF_INET and long enough to hold a
// sockaddr_in. A null pointer, another family or a short length gives nullopt, and the caller
// skips that entry.
std::optional<std::uint32_t> IPv4Of(const SOCKET_ADDRESS& address)
{
    if (!address.lpSockaddr || address.lpSockaddr->sa_family != AF_INET
        || address.iSockaddrLength < static_cast<INT>(sizeof(sockaddr_in)))
        return std::nullopt;
    return reinterpret_cast<const sockaddr_in*>(address.lpSockaddr)->sin_addr.s_addr;
}

// Copies one adapter entry into a plain record. A null AdapterName becomes an empty name.
AdapterRecord RecordOf(const IP_ADAPTER_ADDRESSES& adapter)
{
    AdapterRecord record;
    record.Name = adapter.AdapterName ? adapter.AdapterName : "";
    record.FriendlyName = Utf8FromWide(FromWide(adapter.FriendlyName));
    record.IfIndex = adapter.IfIndex;
    record.IfType = adapter.IfType;
    record.TunnelType = adapter.TunnelType;
    record.OperUp = adapter.OperStatus == IfOperStatusUp;
    record.Loopback = adapter.IfType == IF_TYPE_SOFTWARE_LOOPBACK;
    record.NoMulticast = (adapter.Flags & IP_ADAPTER_NO_MULTICAST) != 0;
    // The length is capped at the array's size, so an oversized PhysicalAddressLength never reads
    // past PhysicalAddress.
    const ULONG length = std::min<ULONG>(adapter.PhysicalAddressLength, MAX_ADAPTER_ADDRESS_LENGTH);
    record.PhysicalAddress.assign(adapter.PhysicalAddress, adapter.PhysicalAddress + length);
    // Only IPv4 addresses are kept, each with its on-link prefix length; an entry IPv4Of rejects
    // is dropped.
    for (auto* unicast = adapter.FirstUnicastAddress; unicast; unicast = unicast->Next)
        if (const auto address = IPv4Of(unicast->Address))
            record.Unicast.push_back({*address, unicast->OnLinkPrefixLength});
    // This list is filled only because ReadAdapters passes GAA_FLAG_INCLUDE_GATEWAYS.
    for (auto* gateway = adapter.FirstGatewayAddress; gateway; gateway = gateway->Next)
        if (const auto address = IPv4Of(gateway->Address))
            record.Gateways.push_back(*address);
    record.Ipv4Metric = adapter.Ipv4Metric;
    return record;
}

}  // namespace

std::vector<AdapterRecord> ReadAdapters()
{
    // Anycast, multicast and DNS server lists are skipped because RecordOf never reads them.
    // Gateways must be asked for explicitly.
    constexpr ULONG Flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER
                            | GAA_FLAG_INCLUDE_GATEWAYS;
    ULONG size = 16 * 1024;  // the documentation's advice: enough for most machines at the first call
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // Each ERROR_BUFFER_OVERFLOW leaves the room now needed in size, and the next pass resizes to
    // it. For example, 16384 bytes may prove short with 20000 needed, and the second call with
    // 20000 succeeds unless the list grew again. After three overflows the result stays
    // ERROR_BUFFER_OVERFLOW.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = ::GetAdaptersAddresses(AF_INET, Flags, nullptr,
                                        reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    std::vector<AdapterRecord> records;
    // Any result other than NO_ERROR, a third overflow included, gives an empty list rather than a
    // partial one.
    if (result != NO_ERROR)
        return records;
    // The entries are linked through Next inside buffer, so the walk must finish while buffer is
    // alive. Each record is copied out of it.
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter; adapter = adapter->Next)
        records.push_back(RecordOf(*adapter));
    return records;
}

net::InterfaceList ListInterfaces()
{
    return InterfacesOf(ReadAdapters());
}

// GetIpForwardTable2 allocates the table, and it is released with FreeMibTable only after every
// row has been copied.
std::optional<std::vector<ForwardRecord>> ReadForwardTable()
{
    MIB_IPFORWARD_TABLE2* table = nullptr;
    if (::GetIpForwardTable2(AF_INET, &table) != NO_ERROR || !table)
        return std::nullopt;
    std::vector<ForwardRecord> rows;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IPFORWARD_ROW2& row = table->Table[i];
        // Rows whose destination is not IPv4 are skipped.
        if (row.DestinationPrefix.Prefix.si_family != AF_INET)
            continue;
        ForwardRecord record;
        record.IfIndex = row.InterfaceIndex;
        record.Destination = row.DestinationPrefix.Prefix.Ipv4.sin_addr.s_addr;
        record.PrefixLength = row.DestinationPrefix.PrefixLength;
        // A next hop of any other family is stored as 0.
        record.NextHop = row.NextHop.si_family == AF_INET ? row.NextHop.Ipv4.sin_addr.s_addr : 0;
        record.Metric = row.Metric;
        rows.push_back(record);
    }
    ::FreeMibTable(table);
    return rows;
}

// Adapters and the forwarding table are read separately, and a failed table read reaches
// DefaultRoutesOf as nullopt.
net::RouteList DefaultRoutes()
{
    return DefaultRoutesOf(ReadAdapters(), ReadForwardTable());
}

}  // namespace platform::win
