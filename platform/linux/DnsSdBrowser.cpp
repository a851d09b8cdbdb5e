// TODO(names): DNS-SD browse.
#include "platform/linux/DnsSdBrowser.h"

namespace platform::sys {

// Returns a new buffer whose Result is EnumNoNetwork; the budget is not read.
std::unique_ptr<ServerBuffer> BrowseNeighbourhood(int)
{
    auto buffer = std::make_unique<ServerBuffer>();
    buffer->Result = EnumNoNetwork;
    return buffer;
}

}  // namespace platform::sys
