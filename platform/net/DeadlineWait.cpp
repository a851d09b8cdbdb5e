// Rounding down would wake a loop just before its deadline with nothing to do and a zero-length wait left: a
// busy spin until the clock moves on. Rounding up costs at most a millisecond past the deadline.
#include "platform/net/DeadlineWait.h"

#include <limits>

namespace platform::net {

int WaitMilliseconds(SteadyTime deadline, SteadyTime now)
{
    if (deadline <= now)
        return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    constexpr auto most = std::numeric_limits<int>::max();
    return left > most ? most : static_cast<int>(left);
}

WaitResult WaitUntil(SteadyTime deadline, const WaitOnce& waitOnce, const std::function<SteadyTime()>& now)
{
    for (;;) {
        const int milliseconds = WaitMilliseconds(deadline, now());
        if (milliseconds == 0)
            return WaitResult::Deadline;
        const WaitResult result = waitOnce(milliseconds);
        if (result != WaitResult::Deadline)
            return result;
    }
}

}  // namespace platform::net
