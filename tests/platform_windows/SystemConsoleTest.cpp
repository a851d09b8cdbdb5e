// The command line's console on Windows: what became of a write to standard output, where the handle is a pipe whose
// reader has gone (`vindra --recorrer | more`, more quitting) or a file the system refuses to write.
#include <windows.h>

#include <QDir>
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

}  // namespace
