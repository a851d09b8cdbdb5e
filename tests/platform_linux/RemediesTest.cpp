// What a Linux user is told to change: the exact commands, naming the installed program.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/Remedies.h"

using platform::AdviceTopic;
using platform::sys::LinuxAdvice;

// The install folder is joined to both program names. Lines end in \r\n, and an empty line
// separates the sysctl remedy from the setcap one.
TEST(LinuxAdvice, EchoRefusalGivesBothCommandsForBothPrograms)
{
    EXPECT_EQ(LinuxAdvice(AdviceTopic::EchoRefused, QStringLiteral("/opt/vindra")),
              QStringLiteral("Permita los sockets de ping a su grupo:\r\n"
                             "    sudo sysctl net.ipv4.ping_group_range=\"0 2147483647\"\r\n\r\n"
                             "o dé a los dos programas el permiso de sockets raw:\r\n"
                             "    sudo setcap cap_net_raw+ep /opt/vindra/vindra /opt/vindra/vindra-ventana"));
}

// Without a failed attempt to go on, each topic gets a fixed sentence; the folder is empty because
// neither text names a path.
TEST(LinuxAdvice, OpeningNamesThePackagesThatOpenFiles)
{
    EXPECT_EQ(LinuxAdvice(AdviceTopic::OpenReport, {}),
              QStringLiteral("Para que se abra desde aquí, instale el paquete xdg-utils y un editor de textos."));
    EXPECT_EQ(LinuxAdvice(AdviceTopic::OpenHelp, {}),
              QStringLiteral("Para verla, instale un visor de archivos CHM (por ejemplo, el paquete xchm) o un "
                             "navegador web, y el paquete xdg-utils."));
}

// LinuxLogCause gives the line for the log, in Spanish like the advice. A topic with no log cause,
// such as OpenReport, gives an empty string.
TEST(LinuxLogCause, TheRefusedEchoNamesTheSettingsThatRefuseIt)
{
    EXPECT_EQ(platform::sys::LinuxLogCause(AdviceTopic::EchoRefused),
              "No se puede abrir ningún socket ICMP: el grupo del usuario queda fuera de "
              "net.ipv4.ping_group_range y el programa no tiene CAP_NET_RAW");
    EXPECT_EQ(platform::sys::LinuxLogCause(AdviceTopic::OpenReport), "");
}

// What stood in the way of opening a file decides the advice: the message used to advise installing xdg-utils even
// where it was installed and only the program for text files was missing.
TEST(LinuxOpenAdvice, TheAdviceNamesTheCauseTheOpenFound)
{
    using platform::sys::OpenAttempt;
    using platform::sys::OpenFailure;
    // Each case is checked by fragments instead of the full text: every entry in Says must appear
    // and none in NeverSays may, so the wording around them can change.
    const struct {
        const char* What;
        AdviceTopic Topic;
        // Built in field order: the failure, the MIME type, then the program the desktop named
        // (empty if none).
        OpenAttempt Attempt;
        std::vector<const char*> Says;
        std::vector<const char*> NeverSays;
    } cases[] = {
        {"report, no launcher", AdviceTopic::OpenReport, {OpenFailure::NoLauncher, "text/plain", ""},
         {"falta la orden xdg-open", "xdg-utils"}, {"editor", "xdg-mime"}},
        {"report, no program for text", AdviceTopic::OpenReport, {OpenFailure::NoProgram, "text/plain", ""},
         {"ningún programa para los archivos de texto (text/plain)", "editor de textos",
          "xdg-mime default <programa>.desktop text/plain"},
         {"xdg-utils"}},
        {"report, its program failed", AdviceTopic::OpenReport,
         {OpenFailure::ProgramFailed, "text/plain", "org.gnome.gedit.desktop"},
         {"los archivos de texto (org.gnome.gedit.desktop) no lo ha abierto",
          "xdg-mime default <programa>.desktop text/plain"},
         {"xdg-utils", "ningún programa"}},
        {"help pages, no program for web pages", AdviceTopic::OpenHelp, {OpenFailure::NoProgram, "text/html", ""},
         {"ningún programa para las páginas web (text/html)", "navegador web",
          "xdg-mime default <programa>.desktop text/html"},
         {"xdg-utils", "editor de textos"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Converted to UTF-8 so that find matches the accented fragments byte for byte.
        const std::string advice = platform::sys::LinuxOpenAdvice(c.Topic, c.Attempt).toStdString();
        for (const char* said : c.Says)
            EXPECT_NE(advice.find(said), std::string::npos) << said << " in: " << advice;
        for (const char* word : c.NeverSays)
            EXPECT_EQ(advice.find(word), std::string::npos) << word << " in: " << advice;
    }
}
