// An unprivileged program sends echoes through ping sockets, which the group range of the sysctl allows, or raw
// sockets with the capability; opening files goes through xdg-open, which needs xdg-utils and a program for the type.
#include "platform/linux/Remedies.h"

namespace platform::sys {

QString LinuxAdvice(AdviceTopic topic, const QString& programFolder)
{
    switch (topic) {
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
    return {};
}

std::string LinuxLogCause(AdviceTopic topic)
{
    if (topic == AdviceTopic::EchoRefused)
        return "No se puede abrir ningún socket ICMP: el grupo del usuario queda fuera de "
               "net.ipv4.ping_group_range y el programa no tiene CAP_NET_RAW";
    return {};
}

}  // namespace platform::sys
