#include "platform/linux/ProcessGroup.h"

#include <csignal>

#include <QProcess>
#include <unistd.h>

namespace platform::sys {

void ProcessGroup::Prepare(QProcess& process)
{
    // In the child between fork and exec: only async-signal-safe calls. A group of its own also keeps the
    // terminal's Ctrl-C from it; RunDirectly passes the user's stop on.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

bool ProcessGroup::Hold(QProcess& process)
{
    // The child made itself the group's leader before its exec, so before it could start anything.
    m_group = static_cast<pid_t>(process.processId());
    return m_group > 0;
}

void ProcessGroup::End()
{
    if (m_group > 0)
        ::kill(-m_group, SIGKILL);
}

}  // namespace platform::sys
