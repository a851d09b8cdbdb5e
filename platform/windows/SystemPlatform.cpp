// On Windows the system platform is WindowsPlatform.
#include "platform/SystemPlatform.h"

#include "platform/windows/WindowsPlatform.h"

namespace platform {

std::unique_ptr<Platform> MakeSystemPlatform()
{
    return std::make_unique<win::WindowsPlatform>();
}

}  // namespace platform
