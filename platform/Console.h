// What the command line needs of the system besides the scans: the terminal (on Windows, the console) it writes
// to, how its user stops it, and the program it runs when a scan found changes.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

namespace platform {

// How a program the command line ran ended.
struct ProgramRun {
    bool Started = false;   // false: it could not be started at all (not found, not executable)
    bool TimedOut = false;  // still running when the wait was over: it was ended
    int ExitCode = 0;       // when it ended by itself
    bool Crashed = false;   // ended by a signal or an unhandled exception
};

// What became of a write to standard output.
struct StreamWrite {
    enum Outcome {
        Written,
        ReaderGone,  // a pipe whose reader has closed it (`| head -1`): nobody wants the rest
        Failed,      // anything else: a full disk, a closed stream
    };
    Outcome What = Written;
    QString Cause;  // Failed: why, in Spanish
};

// The scan the system's scheduler starts for the user who set it, every so many minutes.
struct ScheduledScan {
    int Minutes = 15;
    QStringList Arguments;  // the scan's own, after the program's name
};

// What setting, removing or looking at the schedule did, told to the user.
struct ScheduleAnswer {
    bool Done = false;  // false: it could not be done; Text says why
    QString Text;       // Spanish lines, each ended by "\n"
};

class Console {
public:
    virtual ~Console() = default;

    // Text on standard output or standard error, each line ended by "\n", in what the reader there expects: the
    // locale's encoding on Linux; on Windows the console's own wide text, or UTF-8 with CR LF where the stream goes
    // to a file or a pipe. A failure to write standard error has nobody left to tell.
    virtual StreamWrite WriteOutput(const QString& text) = 0;
    virtual void WriteError(const QString& text) = 0;
    // Standard error is a terminal someone watches, where a progress line that rewrites itself makes sense.
    virtual bool ErrorIsTerminal() = 0;

    // From now on a stop asked by the user or the system (Ctrl-C; on Linux SIGINT and SIGTERM; on Windows Ctrl-C,
    // Ctrl-Break and the console closing) is noted for Interrupted() instead of ending the program at once. A
    // second one ends it as the system would.
    virtual void CatchInterrupts() = 0;
    virtual bool Interrupted() = 0;
    // The exit status that tells the caller the program was stopped: 128 + the signal's number on Linux (130 for
    // SIGINT), STATUS_CONTROL_C_EXIT on Windows.
    virtual int InterruptedStatus() = 0;
    // Everything is written: a console that is closing may end the program now (Windows waits for this).
    virtual void Finished() = 0;

    // Runs program directly, no shell between, with these arguments; waits for it at most timeoutMs and ends it
    // after that.
    virtual ProgramRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs) = 0;

    // The scheduled scan of this user: set (replacing the one set before, never beside it), removed, or told. A
    // system without a scheduler this program knows answers that it cannot.
    virtual ScheduleAnswer SetSchedule(const ScheduledScan& scan);
    virtual ScheduleAnswer RemoveSchedule();
    virtual ScheduleAnswer DescribeSchedule();

    // One notice on the user's desktop; false when no notification service took it.
    virtual bool Notify(const QString& title, const QString& text);
};

// The console of this process.
std::unique_ptr<Console> MakeSystemConsole();

}  // namespace platform
