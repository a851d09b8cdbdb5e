// The scheduled scan on Windows: one task of the user's in the Task Scheduler's root folder, through its own
// interface (ITaskService), registered from its XML definition (TaskXml).
#pragma once

#include "platform/Console.h"

namespace platform::win {

// Registers the task, replacing the one of the same name; removes it; tells what it runs and when it runs next.
ScheduleAnswer SetScheduledTask(const ScheduledScan& scan);
ScheduleAnswer RemoveScheduledTask();
ScheduleAnswer DescribeScheduledTask();

}  // namespace platform::win
