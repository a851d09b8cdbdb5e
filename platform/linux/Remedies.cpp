// An unprivileged program sends echoes through ping sockets, which the group range of the sysctl allows, or raw
// sockets with the capability; opening files goes through xdg-open, which needs xdg-utils and a program for the type.
#include "platform/linux/Remedies.h"

namespace platform::sys {

// The remedy text for each topic; programFolder is read only for EchoRefused, where it names both
// executables in the setcap command.
QString LinuxAdvice(AdviceTopic topic, const QString& programFolder)
{
    switch (topic) {
    // Two ways out: widen the ping sockets' group range to every group id, or give both programs
    // the raw-socket capability.
    case AdviceTopic::EchoRefused:
        return QStringLiteral("Permita los sockets de ping a su grupo:\r\n"
                              "    sudo sysctl net.ipv4.ping_group_range=\"0 2147483647\"\r\n\r\n"
                              "o dé a los dos programas el permiso de sockets raw:\r\n"
                              "    sudo setcap cap_net_raw+ep ") +
               programFolder + QStringLiteral("/vindra ") + programFolder + QStringLiteral("/vindra-ventana");
    case AdviceTopic::OpenReport:
        return QStringLiteral("Para que se abra desde aquí, instale el paquete xdg-utils y un editor de textos.");
    case AdviceTopic::OpenHelp:
        return QStringLiteral("Para verla, instale un visor de archivos CHM (por ejemplo, el paquete xchm) o un "
                              "navegador web, y el paquete xdg-utils.");
    }
    // Reached only for a value outside the enumeration's named topics.
    return {};
}

namespace {

// The type's files as the user knows them.
QString KindOfFiles(const QString& mimeType)
{
    // Only these three types have a name the user knows; any other is shown by the MIME type
    // itself.
    if (mimeType == QStringLiteral("text/plain"))
        return QStringLiteral("los archivos de texto");
    if (mimeType == QStringLiteral("text/html"))
        return QStringLiteral("las páginas web");
    if (mimeType == QStringLiteral("application/vnd.ms-htmlhelp"))
        return QStringLiteral("los archivos de ayuda CHM");
    return QStringLiteral("los archivos de tipo ") + mimeType;
}

}  // namespace

// The message follows attempt.Failure; kind, choose and install are built first because more than
// one case joins them into its text.
QString LinuxOpenAdvice(AdviceTopic topic, const OpenAttempt& attempt)
{
    const QString kind = KindOfFiles(attempt.MimeType);
    // The tail of both the NoProgram and the ProgramFailed messages: how to set this type's
    // default program with xdg-mime.
    const QString choose = QStringLiteral(":\r\n    xdg-mime default <programa>.desktop ") + attempt.MimeType;
    // OpenReport suggests a text editor; any other topic suggests a CHM viewer or a browser.
    const QString install = topic == AdviceTopic::OpenReport
                                ? QStringLiteral("un editor de textos (por ejemplo, el paquete mousepad)")
                                : QStringLiteral("un visor de archivos CHM (por ejemplo, el paquete xchm) o un "
                                                 "navegador web");
    switch (attempt.Failure) {
    case OpenFailure::NoLauncher:
        return QStringLiteral("No se ha abierto porque falta la orden xdg-open, que abre cada archivo con el "
                              "programa de su escritorio: instale el paquete xdg-utils.");
    case OpenFailure::NoProgram:
        return QStringLiteral("No se ha abierto porque su escritorio no tiene ningún programa para ") + kind +
               QStringLiteral(" (") + attempt.MimeType + QStringLiteral("). Instale ") + install +
               QStringLiteral(" o elija el suyo") + choose;
    // Names attempt.Program, the program the desktop picked, so the user knows which one to check
    // or replace.
    case OpenFailure::ProgramFailed:
        return QStringLiteral("No se ha abierto porque el programa de su escritorio para ") + kind +
               QStringLiteral(" (") + attempt.Program +
               QStringLiteral(") no lo ha abierto. Compruebe que sigue instalado, o elija otro") + choose;
    case OpenFailure::None:
        break;
    }
    // With no cause found the generic advice is given; the folder is left empty because only
    // EchoRefused uses it.
    return LinuxAdvice(topic, {});
}

std::string LinuxLogCause(AdviceTopic topic)
{
    // Only EchoRefused has a system setting to blame; every other topic gives no log line.
    if (topic == AdviceTopic::EchoRefused)
        return "No se puede abrir ningún socket ICMP: el grupo del usuario queda fuera de "
               "net.ipv4.ping_group_range y el programa no tiene CAP_NET_RAW";
    return {};
}

}  // namespace platform::sys
