// The command line's console on Linux: a caught SIGINT or SIGTERM is a stop with its shell status, and a program
// runs directly with its arguments as they are, ended with everything it started when it outlasts its wait, and
// what it leaves behind ended when it ends.
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/Console.h"

namespace {

// Each case in a child process: a caught signal stays caught, and the second one ends the process.
TEST(SystemConsole, ACaughtSignalIsAStopWithTheShellsStatus)
{
    const struct {
        int Signal;
        int Status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                const auto console = platform::MakeSystemConsole();
                console->CatchInterrupts();
                if (console->Interrupted())
                    std::_Exit(1);
                std::raise(c.Signal);
                if (!console->Interrupted() || console->InterruptedStatus() != c.Status)
                    std::_Exit(2);
                std::raise(c.Signal);  // the second one is the system's again
                std::_Exit(3);
            },
            ::testing::KilledBySignal(c.Signal), "")
            << c.Signal;
    }
}

// Each case in a child process whose standard output is what the case names: a full disk is a failure with its
// reason, a pipe whose reader has gone is the end of the output and no signal, a terminal-less write goes through.
TEST(SystemConsole, StandardOutputTellsWhatBecameOfAWrite)
{
    const auto writeTo = [](int descriptor) {
        ::dup2(descriptor, STDOUT_FILENO);
        const auto console = platform::MakeSystemConsole();
        console->CatchInterrupts();  // as a scan does: a reader gone is a failed write, not SIGPIPE
        const platform::StreamWrite written = console->WriteOutput(QStringLiteral("una línea\n"));
        if (written.What == platform::StreamWrite::Failed)
            std::_Exit(written.Cause == QStringLiteral("no queda espacio en el disco") ? 10 : 11);
        std::_Exit(written.What == platform::StreamWrite::ReaderGone ? 20 : 0);
    };
    EXPECT_EXIT(writeTo(::open("/dev/full", O_WRONLY)), ::testing::ExitedWithCode(10), "");
    EXPECT_EXIT(
        {
            int ends[2];
            if (::pipe(ends) != 0)
                std::_Exit(1);
            ::close(ends[0]);
            writeTo(ends[1]);
        },
        ::testing::ExitedWithCode(20), "");
    EXPECT_EXIT(writeTo(::open("/dev/null", O_WRONLY)), ::testing::ExitedWithCode(0), "");
}

TEST(SystemConsole, ProgramsRunDirectlyAndAreEndedAfterTheirWait)
{
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("argument"));
    // A shell reads the script only; the argument reaches it as $1, untouched, however it reads.
    const QString hostile = QStringLiteral("x; touch %1/ran $(touch %1/ran) `touch %1/ran` | & > *").arg(dir.path());
    const auto console = platform::MakeSystemConsole();
    const struct {
        const char* What;
        QString Program;
        QStringList Arguments;
        platform::ProgramRun Expected;
    } cases[] = {
        {"its argument as it is", "/bin/sh", {"-c", "printf %s \"$1\" > \"$2\"", "sh", hostile, written},
         {true, false, 0, false}},
        {"its exit status", "/bin/sh", {"-c", "exit 7"}, {true, false, 7, false}},
        {"a crash", "/bin/sh", {"-c", "kill -SEGV $$"}, {true, false, 0, true}},
        {"not there", dir.filePath("none"), {}, {false, false, 0, false}},
        {"outlasting its wait", "/bin/sleep", {"30"}, {true, true, 0, false}},
    };
    for (const auto& c : cases) {
        const platform::ProgramRun run = console->RunProgram(c.Program, c.Arguments, 300);
        EXPECT_EQ(run.Started, c.Expected.Started) << c.What;
        EXPECT_EQ(run.TimedOut, c.Expected.TimedOut) << c.What;
        EXPECT_EQ(run.Crashed, c.Expected.Crashed) << c.What;
        if (!c.Expected.Crashed)
            EXPECT_EQ(run.ExitCode, c.Expected.ExitCode) << c.What;
    }
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), hostile);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ran"))));
}

namespace {

// True once process id has ended (a zombie has), within a few seconds: a pidfd turns readable when its process
// ends, and none can be had for one that is gone.
bool Ended(pid_t id)
{
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, id, 0));
    if (pidfd < 0)
        return errno == ESRCH;
    pollfd ended{pidfd, POLLIN, 0};
    const bool gone = ::poll(&ended, 1, 5000) == 1;
    ::close(pidfd);
    return gone;
}

}  // namespace

TEST(SystemConsole, WhatAProgramStartsEndsWithItsWaitOrWithIt)
{
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("child"));
    const auto console = platform::MakeSystemConsole();
    const struct {
        const char* What;
        const char* Script;  // $1: the file it writes its child's id to
        bool TimedOut;
    } cases[] = {
        {"a child left running when it ends", "sleep 1000 & echo $! > \"$1\"; exit 0", false},
        {"a child of one that outlasts its wait", "sleep 1000 & echo $! > \"$1\"; exec sleep 30", true},
    };
    for (const auto& c : cases) {
        QFile::remove(written);
        const platform::ProgramRun run =
            console->RunProgram(QStringLiteral("/bin/sh"), {"-c", c.Script, "sh", written}, 300);
        EXPECT_TRUE(run.Started) << c.What;
        EXPECT_EQ(run.TimedOut, c.TimedOut) << c.What;
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.What;
        const pid_t child = file.readAll().trimmed().toInt();
        ASSERT_GT(child, 0) << c.What;
        EXPECT_TRUE(Ended(child)) << c.What;
        ::kill(child, SIGKILL);  // what a failure left behind
    }
}

}  // namespace
