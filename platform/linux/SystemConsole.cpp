// A signal handler may only note that the signal came; the scan reads the note after each host.
#include "platform/Console.h"

#include <cerrno>
#include <csignal>

#include <unistd.h>

#include <QCoreApplication>

#include "platform/linux/DesktopNotice.h"
#include "platform/linux/UserTimer.h"
#include "platform/linux/ProcessGroup.h"
#include "platform/qt/ProgramRunner.h"

namespace platform::sys {

namespace {

// The terminal on Linux: standard output and error in the locale's encoding, SIGINT and SIGTERM as a stop.
class SystemConsole : public Console {
public:
    StreamWrite WriteOutput(const QString& text) override;
    void WriteError(const QString& text) override;
    bool ErrorIsTerminal() override;
    void CatchInterrupts() override;
    bool Interrupted() override;
    int InterruptedStatus() override;
    void Finished() override;
    ProgramRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs) override;
    ScheduleAnswer SetSchedule(const ScheduledScan& scan) override;
    ScheduleAnswer RemoveSchedule() override;
    ScheduleAnswer DescribeSchedule() override;
    bool Notify(const QString& title, const QString& text) override;
};

volatile std::sig_atomic_t StopSignal = 0;

void NoteStop(int signal)
{
    StopSignal = signal;
}

// The C library's reasons are English; the user reads Spanish.
QString SpanishCause(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no queda espacio en el disco");
    case EFBIG:
        return QStringLiteral("el archivo supera el tamaño permitido");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case EBADF:
        return QStringLiteral("no está abierta");
    default:
        return QStringLiteral("error del sistema ") + QString::number(error);
    }
}

// Straight to the descriptor, every byte or a reason: stdio's buffer would report a full disk, if at all, only at
// the program's exit, when nothing can tell it any more.
StreamWrite Write(int descriptor, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.constData() + at, static_cast<std::size_t>(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EPIPE)
            return {StreamWrite::ReaderGone, {}};
        if (written <= 0)
            return {StreamWrite::Failed, SpanishCause(written < 0 ? errno : ENOSPC)};
        at += written;
    }
    return {};
}

}  // namespace

StreamWrite SystemConsole::WriteOutput(const QString& text)
{
    return Write(STDOUT_FILENO, text);
}

void SystemConsole::WriteError(const QString& text)
{
    Write(STDERR_FILENO, text);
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

namespace {

// systemctl answers at once, or waits on a user manager that is not there.
constexpr int SystemctlWaitMs = 30'000;

RunTool Runner(SystemConsole& console)
{
    return [&console](const QString& program, const QStringList& arguments) {
        return console.RunProgram(program, arguments, SystemctlWaitMs);
    };
}

}  // namespace

ScheduleAnswer SystemConsole::SetSchedule(const ScheduledScan& scan)
{
    return SetUserTimer(UserUnitFolder(), QCoreApplication::applicationFilePath(), scan, Lingering(), Runner(*this));
}

ScheduleAnswer SystemConsole::RemoveSchedule()
{
    return RemoveUserTimer(UserUnitFolder(), Runner(*this));
}

ScheduleAnswer SystemConsole::DescribeSchedule()
{
    return DescribeUserTimer(UserUnitFolder(), Runner(*this));
}

bool SystemConsole::Notify(const QString& title, const QString& text)
{
    return ShowDesktopNotice(title, text);
}

}  // namespace platform::sys

namespace platform {

std::unique_ptr<Console> MakeSystemConsole()
{
    return std::make_unique<sys::SystemConsole>();
}

}  // namespace platform
