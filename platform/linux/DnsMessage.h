// DNS messages for mDNS queries and answers, built and read with ldns.
#pragma once

namespace platform::sys {
}  // namespace platform::sys
