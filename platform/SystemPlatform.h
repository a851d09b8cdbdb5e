// The platform of the OS the program was built for; app/ is the only caller.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace platform {

std::unique_ptr<Platform> MakeSystemPlatform();

}  // namespace platform
