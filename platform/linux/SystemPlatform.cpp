// On Linux the system platform is LinuxPlatform.
#include "platform/SystemPlatform.h"

#include "platform/linux/LinuxPlatform.h"

namespace platform {

std::unique_ptr<Platform> MakeSystemPlatform()
{
    return std::make_unique<sys::LinuxPlatform>();
}

}  // namespace platform
