// The command line's console on Windows: what became of a write to standard output, where the handle is a pipe whose
// reader has gone (`vindra --recorrer | more`, more quitting) or a file the system refuses to write; a program it runs
// is ended with everything it started when it outlasts its wait, and what it leaves behind is ended when it ends.
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/Console.h"

namespace {

// Writes a line with standard output set to handle for the call alone.
platform::StreamWrite WriteThrough(HANDLE handle)
{
    const auto console = platform::MakeSystemConsole();
    const HANDLE saved = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, handle);
    const platform::StreamWrite written = console->WriteOutput(QStringLiteral("una línea\n"));
    ::SetStdHandle(STD_OUTPUT_HANDLE, saved);
    return written;
}

TEST(SystemConsole, StandardOutputTellsWhatBecameOfAWrite)
{
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    ASSERT_TRUE(::CreatePipe(&read, &write, nullptr, 0));
    ::CloseHandle(read);
    EXPECT_EQ(WriteThrough(write).What, platform::StreamWrite::ReaderGone);
    ::CloseHandle(write);

    QTemporaryDir dir;
    const std::wstring path = QDir::toNativeSeparators(dir.filePath(QStringLiteral("salida.txt"))).toStdWString();
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const platform::StreamWrite refused = WriteThrough(file);
    ::CloseHandle(file);
    EXPECT_EQ(refused.What, platform::StreamWrite::Failed);
    EXPECT_EQ(refused.Cause.toStdString(), "error de Windows 5");

    file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WriteThrough(file).What, platform::StreamWrite::Written);
    ::CloseHandle(file);
}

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
