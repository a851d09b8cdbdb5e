// The command line's console on Linux: a caught SIGINT or SIGTERM is a stop with its shell status, and a program
// runs directly with its arguments as they are, ended when it outlasts its wait.
#include <csignal>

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

}  // namespace
