// A program's process tree on Linux: the program leads a process group of its own, which its children join.
#pragma once

#include <sys/types.h>

#include "platform/qt/ProgramRunner.h"

namespace platform::sys {

class ProcessGroup : public qt::ProcessTree {
public:
    void Prepare(QProcess& process) override;
    bool Hold(QProcess& process) override;
    // SIGKILL to the whole group. Once the leader has been reaped its id stays the group's while any member lives,
    // and no new process gets it meanwhile, so the signal reaches only what the program left.
    void End() override;

private:
    pid_t m_group = 0;
};

}  // namespace platform::sys
