// libFuzzer entry: any datagram through the message reader, the answer checks and the browse logic.
#include <cstddef>
#include <cstdint>

#include "platform/net/DnsSdBrowser.h"
#include "platform/net/MdnsQuery.h"

using namespace platform::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto message = ParseMessage(data, size);
    if (!message)
        return 0;
    // Seed the browse with every PTR owner as a known type so the fuzzer reaches the instance and SRV paths.
    DnsSdBrowser browser;
    DnsMessage types;
    for (const auto& record : message->Records) {
        if (record.Type == DnsTypePtr)
            types.Records.push_back({"_services._dns-sd._udp.local.", DnsTypePtr, record.Owner, 0});
        (void)HostNameOf(record.Target);
        (void)NameLabels(record.Owner);
    }
    browser.Take(types);
    for (const auto& question : browser.Take(*message))
        (void)BuildQuery(message->Id, {question});
    (void)browser.MachineNames();
    if (!message->Records.empty()) {
        (void)AddressAnswer(*message, message->Records.front().Owner);
        (void)PointerAnswer(*message, message->Records.front().Owner);
    }
    return 0;
}
