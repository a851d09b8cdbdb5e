#include "platform/windows/ProcessJob.h"

#include <tlhelp32.h>

#include <QProcess>

namespace platform::win {

namespace {

// Resumes the threads of a process started suspended (its first thread alone): QProcess hands out no thread handle.
bool ResumeProcess(DWORD processId)
{
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    bool resumed = false;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != processId)
            continue;
        const HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        if (!thread)
            continue;
        resumed = ::ResumeThread(thread) != static_cast<DWORD>(-1) || resumed;
        ::CloseHandle(thread);
    }
    ::CloseHandle(snapshot);
    return resumed;
}

}  // namespace

ProcessJob::ProcessJob() : m_job(::CreateJobObjectW(nullptr, nullptr))
{
    if (!m_job)
        return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(m_job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        ::CloseHandle(m_job);
        m_job = nullptr;
    }
}

ProcessJob::~ProcessJob()
{
    if (m_job)
        ::CloseHandle(m_job);
}

void ProcessJob::Prepare(QProcess& process)
{
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* arguments) { arguments->flags |= CREATE_SUSPENDED; });
}

bool ProcessJob::Hold(QProcess& process)
{
    const auto processId = static_cast<DWORD>(process.processId());
    const HANDLE handle = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, processId);
    if (!handle)
        return false;
    const bool held = m_job && ::AssignProcessToJobObject(m_job, handle);
    ::CloseHandle(handle);
    // Let it run even when it could not be held: the caller ends it at once, and a suspended process would not end
    // until it had run.
    const bool resumed = ResumeProcess(processId);
    return held && resumed;
}

void ProcessJob::End()
{
    if (m_job)
        ::TerminateJobObject(m_job, 1);
}

}  // namespace platform::win
