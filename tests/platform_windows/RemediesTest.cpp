// What a Windows user is told to change: Windows' own remedies, never a Linux command.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/windows/Remedies.h"

using platform::AdviceTopic;
using platform::win::WindowsAdvice;

// Each topic's text must name its Windows remedy and contain none of the Linux words.
TEST(WindowsAdvice, EachTopicNamesWindowsOwnRemedy)
{
    const struct {
        AdviceTopic topic;
        const char* names;
    } cases[] = {
        {AdviceTopic::EchoRefused, "cortafuegos"},
        {AdviceTopic::OpenReport, "archivos .txt"},
        {AdviceTopic::OpenHelp, "hh.exe"},
    };
    // The Linux words are checked for every topic, not only those listed with a remedy.
    for (const auto& c : cases) {
        const QString advice = WindowsAdvice(c.topic);
        EXPECT_TRUE(advice.contains(QString::fromUtf8(c.names))) << advice.toStdString();
        for (const char* linuxWord : {"sudo", "xdg", "paquete"})
            EXPECT_FALSE(advice.contains(QString::fromUtf8(linuxWord))) << advice.toStdString();
    }
}

// The cause the shell gave decides what the user is told: no association, a program gone, a refusal.
TEST(WindowsOpenAdvice, TheAdviceNamesTheCauseTheShellGave)
{
    using platform::win::ShellAttempt;
    using platform::win::ShellFailure;
    // Every phrase in Says must appear and none in NeverSays; the attempt's extension shows up in
    // the text (".txt", ".html"), and for Other its code does, as "error 26".
    const struct {
        const char* What;
        AdviceTopic Topic;
        ShellAttempt Attempt;
        std::vector<const char*> Says;
        std::vector<const char*> NeverSays;
    } cases[] = {
        {"report, no association", AdviceTopic::OpenReport, {ShellFailure::NoProgram, 31, "txt"},
         {"ningún programa está asociado a los archivos .txt", "Bloc de notas", "Abrir con"}, {"hh.exe"}},
        {"report, the program gone", AdviceTopic::OpenReport, {ShellFailure::ProgramMissing, 2, "txt"},
         {"no encuentra el programa asociado a los archivos .txt", "Abrir con"}, {"ningún programa"}},
        {"report, denied", AdviceTopic::OpenReport, {ShellFailure::Denied, 5, "txt"}, {"denegado"},
         {"Abrir con"}},
        {"help pages, no association", AdviceTopic::OpenHelp, {ShellFailure::NoProgram, 31, "html"},
         {"ningún programa está asociado a los archivos .html", "hh.exe", "navegador"}, {"Bloc de notas"}},
        {"help, another error", AdviceTopic::OpenHelp, {ShellFailure::Other, 26, "chm"}, {"error 26"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Converted to std::string so find matches the accented phrases as UTF-8 bytes.
        const std::string advice = platform::win::WindowsOpenAdvice(c.Topic, c.Attempt).toStdString();
        for (const char* said : c.Says)
            EXPECT_NE(advice.find(said), std::string::npos) << said << " in: " << advice;
        for (const char* word : c.NeverSays)
            EXPECT_EQ(advice.find(word), std::string::npos) << word << " in: " << advice;
        // Whatever the cause, no case's advice may carry a Linux word.
        for (const char* linuxWord : {"sudo", "xdg", "paquete"})
            EXPECT_EQ(advice.find(linuxWord), std::string::npos) << advice;
    }
}

TEST(WindowsLogCause, TheRefusedEchoIsLoggedInWindowsTerms)
{
    // The refused echo's log line names the Windows call and its error, and none of the Linux
    // knobs below.
    const std::string cause = platform::win::WindowsLogCause(AdviceTopic::EchoRefused);
    EXPECT_NE(cause.find("IcmpSendEcho"), std::string::npos) << cause;
    EXPECT_NE(cause.find("ERROR_ACCESS_DENIED"), std::string::npos) << cause;
    for (const char* linuxWord : {"ping_group_range", "CAP_NET_RAW", "sysctl", "socket"})
        EXPECT_EQ(cause.find(linuxWord), std::string::npos) << cause;
    // Only the refused echo is logged.
    EXPECT_EQ(platform::win::WindowsLogCause(AdviceTopic::OpenReport), "");
    // Only EchoRefused has a log cause; the open topics give an empty string.
    EXPECT_EQ(platform::win::WindowsLogCause(AdviceTopic::OpenHelp), "");
}
