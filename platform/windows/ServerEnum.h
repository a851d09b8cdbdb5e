// The browse master's list of the network neighbourhood (NetServerEnum).
#pragma once

#include "platform/windows/ServerJoin.h"

namespace platform::win {

// One NetServerEnum, level 100, every server type, the primary domain.
ServerEnumRecord ReadServerList();

}  // namespace platform::win
