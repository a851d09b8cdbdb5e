// A signal handler may only note that the signal came; the scan reads the note after each host.
#include "platform/Console.h"

#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "platform/linux/ProcessGroup.h"
#include "platform/qt/ProgramRunner.h"

namespace platform::sys {

namespace {

// The terminal on Linux: standard output and error in the locale's encoding, SIGINT and SIGTERM as a stop.
class SystemConsole : public Console {
public:
    void WriteOutput(const QString& text) override;
    void WriteError(const QString& text) override;
    bool ErrorIsTerminal() override;
    void CatchInterrupts() override;
    bool Interrupted() override;
    int InterruptedStatus() override;
    void Finished() override;
    ProgramRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs) override;
};

volatile std::sig_atomic_t StopSignal = 0;

void NoteStop(int signal)
{
    StopSignal = signal;
}

void Write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

void SystemConsole::WriteOutput(const QString& text)
{
    Write(stdout, text);
}

void SystemConsole::WriteError(const QString& text)
{
    Write(stderr, text);
}

bool SystemConsole::ErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void SystemConsole::CatchInterrupts()
{
    struct sigaction action {};
    action.sa_handler = &NoteStop;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next one ends the program as if nothing caught it, for a user who does not want to wait.
    // SA_RESTART: a probe waiting in a system call goes on waiting rather than reading the signal as a failure.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A reader that went away (`vindra --recorrer | head -1`) must not end the program before it has recorded the
    // scan: the write fails instead.
    std::signal(SIGPIPE, SIG_IGN);
}

bool SystemConsole::Interrupted()
{
    return StopSignal != 0;
}

int SystemConsole::InterruptedStatus()
{
    return 128 + (StopSignal != 0 ? static_cast<int>(StopSignal) : SIGINT);
}

void SystemConsole::Finished() {}

ProgramRun SystemConsole::RunProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    ProcessGroup group;
    return qt::RunDirectly(program, arguments, timeoutMs, group, [] { return StopSignal != 0; });
}

}  // namespace platform::sys

namespace platform {

std::unique_ptr<Console> MakeSystemConsole()
{
    return std::make_unique<sys::SystemConsole>();
}

}  // namespace platform
