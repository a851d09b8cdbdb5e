// NetBIOS node status (NBSTAT) request and answer.
#pragma once

namespace platform::sys {
}  // namespace platform::sys
