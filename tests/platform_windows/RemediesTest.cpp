// What a Windows user is told to change: Windows' own remedies, never a Linux command.
#include <gtest/gtest.h>

#include "platform/windows/Remedies.h"

using platform::AdviceTopic;
using platform::win::WindowsAdvice;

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
    for (const auto& c : cases) {
        const QString advice = WindowsAdvice(c.topic);
        EXPECT_TRUE(advice.contains(QString::fromUtf8(c.names))) << advice.toStdString();
        for (const char* linuxWord : {"sudo", "xdg", "paquete"})
            EXPECT_FALSE(advice.contains(QString::fromUtf8(linuxWord))) << advice.toStdString();
    }
}

TEST(WindowsLogCause, TheRefusedEchoIsLoggedInWindowsTerms)
{
    const std::string cause = platform::win::WindowsLogCause(AdviceTopic::EchoRefused);
    EXPECT_NE(cause.find("IcmpSendEcho"), std::string::npos) << cause;
    EXPECT_NE(cause.find("ERROR_ACCESS_DENIED"), std::string::npos) << cause;
    for (const char* linuxWord : {"ping_group_range", "CAP_NET_RAW", "sysctl", "socket"})
        EXPECT_EQ(cause.find(linuxWord), std::string::npos) << cause;
    // Only the refused echo is logged.
    EXPECT_EQ(platform::win::WindowsLogCause(AdviceTopic::OpenReport), "");
    EXPECT_EQ(platform::win::WindowsLogCause(AdviceTopic::OpenHelp), "");
}
