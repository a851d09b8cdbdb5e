// A program's process tree on Windows: a job object the program starts in, which every process it starts joins.
#pragma once

#include <windows.h>

#include "platform/qt/ProgramRunner.h"

namespace platform::win {

class ProcessJob : public qt::ProcessTree {
public:
    ProcessJob();
    // Closing the job ends what is left in it (JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE): also when this process ends
    // some other way, since Windows closes its handles then.
    ~ProcessJob() override;
    ProcessJob(const ProcessJob&) = delete;
    ProcessJob& operator=(const ProcessJob&) = delete;

    // The program starts suspended, so it runs no instruction, and starts nothing, outside the job.
    void Prepare(QProcess& process) override;
    // Puts it in the job and lets it run; false when either fails.
    bool Hold(QProcess& process) override;
    void End() override;

private:
    HANDLE m_job = nullptr;
};

}  // namespace platform::win
