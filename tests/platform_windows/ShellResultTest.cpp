// ShellExecuteW's pseudo-handle, the program's folder from its module path, and a crash's exit code.
#include <gtest/gtest.h>

#include "platform/windows/CrashCode.h"
#include "platform/windows/ModuleFolder.h"
#include "platform/windows/ShellResult.h"

using platform::win::CrashExitCode;
using platform::win::FolderOfModule;
using platform::win::ModuleNameFits;
using platform::win::ShellFailure;
using platform::win::ShellFailureOf;
using platform::win::ShellOpened;

TEST(ShellResult, OnlyAValueAbove32MeansAProgramTookTheFile)
{
    const struct {
        std::intptr_t Result;
        bool Opened;
    } cases[] = {
        {0, false},   // out of resources
        {2, false},   // ERROR_FILE_NOT_FOUND
        {5, false},   // SE_ERR_ACCESSDENIED
        {31, false},  // SE_ERR_NOASSOC: no program for the type
        {32, false},  // SE_ERR_DLLNOTFOUND, the last error code
        {33, true},
        {42, true},
        {-1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Result);
        EXPECT_EQ(ShellOpened(c.Result), c.Opened);
    }
}

// What the answer says of why nothing opened the file decides the advice the user gets.
TEST(ShellResult, EachFailureIsToldByItsCause)
{
    const struct {
        std::intptr_t Result;
        ShellFailure Failure;
    } cases[] = {
        {42, ShellFailure::None},
        {31, ShellFailure::NoProgram},       // SE_ERR_NOASSOC
        {27, ShellFailure::NoProgram},       // SE_ERR_ASSOCINCOMPLETE
        {2, ShellFailure::ProgramMissing},   // SE_ERR_FNF: the association's program is gone
        {3, ShellFailure::ProgramMissing},   // SE_ERR_PNF
        {5, ShellFailure::Denied},           // SE_ERR_ACCESSDENIED
        {0, ShellFailure::OutOfResources},
        {8, ShellFailure::OutOfResources},   // SE_ERR_OOM
        {26, ShellFailure::Other},           // SE_ERR_SHARE
        {32, ShellFailure::Other},           // SE_ERR_DLLNOTFOUND
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Result);
        EXPECT_EQ(ShellFailureOf(c.Result), c.Failure);
    }
}

TEST(ModuleFolder, TheFolderAsTheUserKnowsIt)
{
    const struct {
        const char* What;
        std::u16string Path;
        std::u16string Folder;
    } cases[] = {
        {"a program folder", u"C:\\Program Files\\Vindra\\vindra.exe", u"C:\\Program Files\\Vindra"},
        {"a drive's root keeps its separator", u"C:\\vindra.exe", u"C:\\"},
        {"a long-path prefix is dropped", u"\\\\?\\C:\\Vindra\\vindra.exe", u"C:\\Vindra"},
        {"a long-path UNC prefix gives the share", u"\\\\?\\UNC\\server\\share\\vindra.exe", u"\\\\server\\share"},
        {"a share", u"\\\\server\\share\\vindra.exe", u"\\\\server\\share"},
        {"forward slashes", u"C:/Vindra/vindra.exe", u"C:/Vindra"},
        {"names beyond ASCII", u"C:\\Usuarios\\Begoña\\café\\vindra.exe", u"C:\\Usuarios\\Begoña\\café"},
        {"no folder at all", u"vindra.exe", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(FolderOfModule(c.Path), c.Folder);
    }
}

TEST(ModuleFolder, APathThatFilledTheBufferWasCut)
{
    EXPECT_TRUE(ModuleNameFits(40, 260));
    EXPECT_TRUE(ModuleNameFits(259, 260));
    EXPECT_FALSE(ModuleNameFits(260, 260));  // what GetModuleFileNameW returns when it cut the path
    EXPECT_FALSE(ModuleNameFits(0, 260));    // it failed
}

TEST(CrashCode, ACrashNeverEndsWithAnExitCodeAParentReadsAsSuccess)
{
    const struct {
        std::uint32_t Exception;
        std::uint32_t Exit;
    } cases[] = {
        {0xC0000005, 0xC0000005},  // access violation: Windows's own code
        {0xC0000409, 0xC0000409},  // stack buffer overrun
        {0x80000003, 0x80000003},  // breakpoint
        {0xC0000100, 3},           // low byte 0: a Unix parent would read 0
        {0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Exception);
        EXPECT_EQ(CrashExitCode(c.Exception), c.Exit);
        EXPECT_NE(CrashExitCode(c.Exception) & 0xFF, 0u);
    }
}
