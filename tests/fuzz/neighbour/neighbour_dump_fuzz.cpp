// libFuzzer target: any bytes as an rtnetlink neighbour dump. A hardware address found must come from inside the
// dump, and reading a chunk must end.
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/linux/NeighbourDump.h"

using namespace platform::sys;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::uint32_t destination = inet_addr("198.18.7.21");
    (void)ReadDumpChunk(data, size);
    for (const int interfaceIndex : {0, 2}) {
        const auto found = FindNeighbourInDump(data, size, destination, interfaceIndex);
        if (found && (found->empty() || found->size() > size))
            std::abort();
    }
    return 0;
}
