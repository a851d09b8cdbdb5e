// The one deadline wait, on a fake clock: how much each blocking call may wait, and when the waiting ends.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <deque>
#include <vector>

#include "platform/net/DeadlineWait.h"

using namespace platform::net;
using namespace std::chrono_literals;

TEST(DeadlineWait, WaitsWholeMillisecondsRoundedUpAndNeverZeroWhileTimeIsLeft)
{
    const SteadyTime now{std::chrono::hours(1)};
    const struct {
        const char* what;
        std::chrono::nanoseconds left;
        int milliseconds;
    } cases[] = {
        {"a nanosecond left", 1ns, 1},
        {"just under a millisecond", 999us, 1},
        {"a millisecond exactly", 1ms, 1},
        {"just over a millisecond", 1ms + 1ns, 2},
        {"150 ms", 150ms, 150},
        {"the deadline is now", 0ns, 0},
        {"the deadline has passed", -5ms, 0},
        {"further off than an int holds", std::chrono::hours(24 * 365 * 100), INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaitMilliseconds(now + c.left, now), c.milliseconds) << c.what;
}

namespace {

// One call of the scripted wait: how long it takes on the fake clock and what it says.
struct Step {
    std::chrono::nanoseconds takes;
    WaitResult says;
};

struct Waited {
    WaitResult result;
    std::vector<int> asked;  // the milliseconds each call was given
};

Waited WaitScripted(std::chrono::nanoseconds budget, std::deque<Step> script)
{
    SteadyTime clock{std::chrono::hours(1)};
    const SteadyTime deadline = clock + budget;
    Waited run{};
    run.result = WaitUntil(
        deadline,
        [&](int milliseconds) {
            run.asked.push_back(milliseconds);
            if (milliseconds <= 0) {
                // A zero wait would come straight back and be made again: a busy spin until the clock moves.
                ADD_FAILURE() << "asked to wait " << milliseconds << " ms";
                return WaitResult::Failed;
            }
            if (script.empty()) {
                clock += std::chrono::milliseconds(milliseconds);  // nothing more happens: the time runs out
                return WaitResult::Deadline;
            }
            const Step step = script.front();
            script.pop_front();
            clock += step.takes;
            return step.says;
        },
        [&] { return clock; });
    return run;
}

}  // namespace

TEST(DeadlineWait, EndsOnReadyFailureOrDeadlineAndWaitsAgainWhenCutShort)
{
    const struct {
        const char* what;
        std::chrono::nanoseconds budget;
        std::deque<Step> script;
        WaitResult result;
        std::vector<int> asked;
    } cases[] = {
        {"ready at once", 10ms, {{0ms, WaitResult::Ready}}, WaitResult::Ready, {10}},
        {"ready after a while", 10ms, {{4ms, WaitResult::Ready}}, WaitResult::Ready, {10}},
        {"the socket fails: no second wait", 10ms, {{1ms, WaitResult::Failed}}, WaitResult::Failed, {10}},
        {"nothing comes", 10ms, {}, WaitResult::Deadline, {10}},
        {"cut short, then ready", 10ms, {{3ms, WaitResult::Deadline}, {2ms, WaitResult::Ready}}, WaitResult::Ready,
         {10, 7}},
        {"cut short twice without the clock moving", 10ms,
         {{0ms, WaitResult::Deadline}, {0ms, WaitResult::Deadline}}, WaitResult::Deadline, {10, 10, 10}},
        {"half a millisecond left is one, not zero", 2500us, {{2ms, WaitResult::Deadline}}, WaitResult::Deadline,
         {3, 1}},
        {"the deadline has passed: no wait at all", -1ms, {{0ms, WaitResult::Ready}}, WaitResult::Deadline, {}},
    };
    for (const auto& c : cases) {
        const Waited run = WaitScripted(c.budget, c.script);
        EXPECT_EQ(run.result, c.result) << c.what;
        EXPECT_EQ(run.asked, c.asked) << c.what;
    }
}
