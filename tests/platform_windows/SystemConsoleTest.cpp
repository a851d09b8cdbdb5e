// The command line's console on Windows: a program it runs is ended with everything it started when it outlasts its
// wait, and what it leaves behind is ended when it ends.
#include <windows.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/Console.h"

namespace {

// tree_probe.exe, built beside this test.
QString TreeProbe()
{
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const QString path = QString::fromWCharArray(self, static_cast<qsizetype>(length));
    return path.left(path.lastIndexOf(QLatin1Char('\\')) + 1) + QStringLiteral("tree_probe.exe");
}

// True once process id has ended, within a few seconds; a process that is gone cannot be opened.
bool Ended(DWORD id)
{
    const HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
    if (!process)
        return true;
    const bool ended = ::WaitForSingleObject(process, 5000) == WAIT_OBJECT_0;
    if (!ended)
        ::TerminateProcess(process, 1);  // what a failure left behind
    ::CloseHandle(process);
    return ended;
}

TEST(SystemConsole, WhatAProgramStartsEndsWithItsWaitOrWithIt)
{
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("child"));
    const auto console = platform::MakeSystemConsole();
    const struct {
        const char* What;
        const char* Mode;
        int WaitMs;
        bool TimedOut;
    } cases[] = {
        {"a child left running when it ends", "parent", 20000, false},
        {"a child of one that outlasts its wait", "waiting", 3000, true},
    };
    for (const auto& c : cases) {
        QFile::remove(written);
        const platform::ProgramRun run =
            console->RunProgram(TreeProbe(), {QString::fromLatin1(c.Mode), written}, c.WaitMs);
        EXPECT_TRUE(run.Started) << c.What;
        EXPECT_EQ(run.TimedOut, c.TimedOut) << c.What;
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.What;
        const DWORD child = file.readAll().trimmed().toULong();
        ASSERT_NE(child, 0u) << c.What;
        EXPECT_TRUE(Ended(child)) << c.What;
    }
}

}  // namespace
