// The one way every receive loop here waits: until what it waits for happens or a steady_clock deadline passes.
#pragma once

#include <chrono>
#include <functional>

namespace platform::net {

using SteadyTime = std::chrono::steady_clock::time_point;

// The time left until deadline as the whole milliseconds a blocking call waits: rounded up, so the wait never
// ends before the deadline and never spins at zero while time is left; 0 once the deadline has passed; at most
// what an int holds.
int WaitMilliseconds(SteadyTime deadline, SteadyTime now);

enum class WaitResult {
    Ready,     // what was waited for happened
    Deadline,  // the deadline passed first
    Failed,    // the socket can no longer deliver it
};

// One blocking wait of at most the given milliseconds: Ready, Failed, or Deadline for "not yet" (the time ran
// out, or the wait came back early without anything).
using WaitOnce = std::function<WaitResult(int milliseconds)>;

// Calls waitOnce with the time left until it says Ready or Failed, or the deadline has passed; a wait that comes
// back early is made again with what is left. Never calls it once the deadline has passed.
WaitResult WaitUntil(SteadyTime deadline, const WaitOnce& waitOnce,
                     const std::function<SteadyTime()>& now = &std::chrono::steady_clock::now);

}  // namespace platform::net
