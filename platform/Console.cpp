/*
 * Defaults for a system lacking a scheduler or notifier: every schedule call answers Done false
 * with one Spanish line saying why, and Notify returns false.
 */
#include "platform/Console.h"

namespace platform {

namespace {

ScheduleAnswer NoScheduler()
{
    return {false, QStringLiteral("Este sistema no tiene un programador de tareas que Vindra sepa usar.\n")};
}

}  // namespace

ScheduleAnswer Console::SetSchedule(const ScheduledScan&)
{
    return NoScheduler();
}

ScheduleAnswer Console::RemoveSchedule()
{
    return NoScheduler();
}

ScheduleAnswer Console::DescribeSchedule()
{
    return NoScheduler();
}

bool Console::Notify(const QString&, const QString&)
{
    return false;
}

}  // namespace platform
