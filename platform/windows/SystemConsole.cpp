// The control handler runs on a thread of its own that Windows starts for it: it notes the stop, and for a closing
// console it holds the process until the rows are written, within the few seconds Windows grants.
#include "platform/Console.h"

#include <windows.h>

#include <atomic>

#include "platform/qt/ProgramRunner.h"
#include "platform/windows/ProcessJob.h"
#include "platform/windows/ScheduledTask.h"

namespace platform::win {

namespace {

// The console on Windows: wide text where the stream is a console, UTF-8 where it is redirected; Ctrl-C,
// Ctrl-Break and the console's closing as a stop.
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
    ScheduleAnswer SetSchedule(const ScheduledScan& scan) override { return SetScheduledTask(scan); }
    ScheduleAnswer RemoveSchedule() override { return RemoveScheduledTask(); }
    ScheduleAnswer DescribeSchedule() override { return DescribeScheduledTask(); }
};

// Windows ends a process this long after its console began to close; the handler gives the scan a little less.
constexpr DWORD CloseGraceMs = 4500;
// What a program ended by Ctrl-C reports (ntstatus.h's STATUS_CONTROL_C_EXIT), as cmd.exe shows it in %ERRORLEVEL%.
constexpr DWORD ControlCExit = 0xC000013A;
// A console takes so many UTF-16 units at most in one write on older Windows.
constexpr qsizetype ConsoleChunk = 8192;

std::atomic<bool> Stopped{false};
HANDLE FinishedEvent = nullptr;

BOOL WINAPI OnControl(DWORD type)
{
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        // A second press goes to the next handler, the system's, which ends the program.
        return Stopped.exchange(true) ? FALSE : TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        Stopped = true;
        if (FinishedEvent)
            ::WaitForSingleObject(FinishedEvent, CloseGraceMs);
        return TRUE;
    default:
        return FALSE;
    }
}

QString SpanishCause(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("no queda espacio en el disco");
    case ERROR_INVALID_HANDLE:
        return QStringLiteral("no está abierta");
    default:
        return QStringLiteral("error de Windows ") + QString::number(error);
    }
}

StreamWrite Failure()
{
    const DWORD error = ::GetLastError();
    // The reader of a pipe closed it (`| more` quit): nobody wants the rest.
    if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE)
        return {StreamWrite::ReaderGone, {}};
    return {StreamWrite::Failed, SpanishCause(error)};
}

StreamWrite Write(DWORD which, const QString& text)
{
    const HANDLE stream = ::GetStdHandle(which);
    if (!stream || stream == INVALID_HANDLE_VALUE)
        return {};  // a window program started without any: nobody reads it
    DWORD mode = 0;
    DWORD written = 0;
    if (::GetConsoleMode(stream, &mode)) {
        for (qsizetype at = 0; at < text.size(); at += ConsoleChunk) {
            const QString part = text.mid(at, ConsoleChunk);
            if (!::WriteConsoleW(stream, part.utf16(), static_cast<DWORD>(part.size()), &written, nullptr))
                return Failure();
        }
        return {};
    }
    QString lines = text;
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QByteArray bytes = lines.toUtf8();
    for (qsizetype at = 0; at < bytes.size(); at += written) {
        if (!::WriteFile(stream, bytes.constData() + at, static_cast<DWORD>(bytes.size() - at), &written, nullptr))
            return Failure();
        if (written == 0)
            return {StreamWrite::Failed, SpanishCause(ERROR_DISK_FULL)};
    }
    return {};
}

}  // namespace

StreamWrite SystemConsole::WriteOutput(const QString& text)
{
    return Write(STD_OUTPUT_HANDLE, text);
}

void SystemConsole::WriteError(const QString& text)
{
    Write(STD_ERROR_HANDLE, text);
}

bool SystemConsole::ErrorIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void SystemConsole::CatchInterrupts()
{
    if (!FinishedEvent)
        FinishedEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(&OnControl, TRUE);
}

bool SystemConsole::Interrupted()
{
    return Stopped;
}

int SystemConsole::InterruptedStatus()
{
    return static_cast<int>(ControlCExit);
}

void SystemConsole::Finished()
{
    if (FinishedEvent)
        ::SetEvent(FinishedEvent);
}

ProgramRun SystemConsole::RunProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    ProcessJob job;
    return qt::RunDirectly(program, arguments, timeoutMs, job, [] { return Stopped.load(); });
}

}  // namespace platform::win

namespace platform {

std::unique_ptr<Console> MakeSystemConsole()
{
    return std::make_unique<win::SystemConsole>();
}

}  // namespace platform
