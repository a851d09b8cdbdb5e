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
