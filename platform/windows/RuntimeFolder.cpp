// Qt on Windows keeps no runtime folder of its own: nothing to provide.
#include "platform/RuntimeFolder.h"

namespace platform {

void ProvideRuntimeFolder() {}

}  // namespace platform
