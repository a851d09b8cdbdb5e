// What a Linux user is told to change: the exact commands, naming the installed program.
#include <gtest/gtest.h>

#include "platform/linux/Remedies.h"

using platform::AdviceTopic;
using platform::sys::LinuxAdvice;

TEST(LinuxAdvice, EchoRefusalGivesBothCommandsForBothPrograms)
{
    EXPECT_EQ(LinuxAdvice(AdviceTopic::EchoRefused, QStringLiteral("/opt/vindra")),
              QStringLiteral("Permita los sockets de ping a su grupo:\r\n"
                             "    sudo sysctl net.ipv4.ping_group_range=\"0 2147483647\"\r\n\r\n"
                             "o dé a los dos programas el permiso de sockets raw:\r\n"
                             "    sudo setcap cap_net_raw+ep /opt/vindra/vindra /opt/vindra/vindra-ventana"));
}

TEST(LinuxAdvice, OpeningNamesThePackagesThatOpenFiles)
{
    EXPECT_EQ(LinuxAdvice(AdviceTopic::OpenReport, {}),
              QStringLiteral("Para que se abra desde aquí, instale el paquete xdg-utils y un editor de textos."));
    EXPECT_EQ(LinuxAdvice(AdviceTopic::OpenHelp, {}),
              QStringLiteral("Para verla, instale un visor de archivos CHM (por ejemplo, el paquete xchm) o un "
                             "navegador web, y el paquete xdg-utils."));
}

TEST(LinuxLogCause, TheRefusedEchoNamesTheSettingsThatRefuseIt)
{
    EXPECT_EQ(platform::sys::LinuxLogCause(AdviceTopic::EchoRefused),
              "No se puede abrir ningún socket ICMP: el grupo del usuario queda fuera de "
              "net.ipv4.ping_group_range y el programa no tiene CAP_NET_RAW");
    EXPECT_EQ(platform::sys::LinuxLogCause(AdviceTopic::OpenReport), "");
}
