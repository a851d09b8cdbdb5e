// Any user may send echoes through the ICMP service, so a refusal comes from a policy or a firewall; files open
// through their type's association, which a user can set from the file's "Abrir con" menu.
#include "platform/windows/Remedies.h"

namespace platform::win {

QString WindowsAdvice(AdviceTopic topic)
{
    switch (topic) {
    case AdviceTopic::EchoRefused:
        return QStringLiteral("Compruebe que ninguna directiva de seguridad ni ningún cortafuegos impida a este "
                              "equipo enviar ecos ICMP (ping).");
    case AdviceTopic::OpenReport:
        return QStringLiteral("Para que se abra desde aquí, asocie los archivos .txt con un editor de textos, como "
                              "el Bloc de notas (\"Abrir con\" en el menú del archivo).");
    case AdviceTopic::OpenHelp:
        return QStringLiteral("Para verla, asocie los archivos .chm con la Ayuda HTML de Windows (hh.exe), o abra "
                              "las páginas con un navegador web.");
    }
    return {};
}

// The ICMP service answers ERROR_ACCESS_DENIED only where something above the user forbids it.
std::string WindowsLogCause(AdviceTopic topic)
{
    if (topic == AdviceTopic::EchoRefused)
        return "El servicio ICMP de Windows (IcmpSendEcho) rechaza los ecos con ERROR_ACCESS_DENIED: una directiva "
               "de seguridad o un cortafuegos impide a este equipo enviar ecos ICMP";
    return {};
}

}  // namespace platform::win
