// The network neighbourhood as DNS-SD sees it: the host names behind every announced service.
#pragma once

#include <memory>

#include "platform/ServerBuffer.h"

namespace platform::sys {

std::unique_ptr<ServerBuffer> BrowseNeighbourhood(int budgetMs);

}  // namespace platform::sys
