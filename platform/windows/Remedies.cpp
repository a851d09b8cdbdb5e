// Any user may send echoes through the ICMP service, so a refusal comes from a policy or a firewall; files open
// through their type's association, which a user can set from the file's "Abrir con" menu.
#include "platform/windows/Remedies.h"

namespace platform::win {

// One fixed sentence per topic, with nothing about a particular failure; WindowsOpenAdvice falls
// back to it when the shell reported no failure.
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
    // Reached only for a value outside the enumerators, which gets an empty text.
    return {};
}

QString WindowsOpenAdvice(AdviceTopic topic, const ShellAttempt& attempt)
{
    // With Extension "txt" this reads "los archivos .txt", which ends the NoProgram and
    // ProgramMissing messages.
    const QString files = QStringLiteral("los archivos .") + attempt.Extension;
    // Every topic other than OpenReport, EchoRefused included, gets the help file's remedy.
    const QString associate =
        topic == AdviceTopic::OpenReport
            ? QStringLiteral("Asócielos con un editor de textos, como el Bloc de notas: botón derecho sobre el "
                             "archivo, \"Abrir con\" y \"Usar siempre esta aplicación\".")
            : QStringLiteral("Asocie los archivos .chm con la Ayuda HTML de Windows (hh.exe), o abra las páginas "
                             "con un navegador web.");
    // Only NoProgram, ProgramMissing and Other append the association remedy; a refusal or a lack
    // of memory is not something an association can fix.
    switch (attempt.Failure) {
    case ShellFailure::NoProgram:
        return QStringLiteral("No se ha abierto porque ningún programa está asociado a ") + files +
               QStringLiteral(". ") + associate;
    case ShellFailure::ProgramMissing:
        return QStringLiteral("No se ha abierto porque Windows no encuentra el programa asociado a ") + files +
               QStringLiteral(": puede que se haya desinstalado. ") + associate;
    case ShellFailure::Denied:
        return QStringLiteral("No se ha abierto porque Windows ha denegado el acceso: una directiva de seguridad o "
                              "el antivirus pueden impedirlo.");
    case ShellFailure::OutOfResources:
        return QStringLiteral("No se ha abierto porque Windows no tenía memoria libre para abrir otro programa. "
                              "Cierre algún programa y vuelva a intentarlo.");
    case ShellFailure::Other:
        // Result is printed in decimal as the shell returned it: a Result of 31 gives "el error
        // 31".
        return QStringLiteral("No se ha abierto: Windows respondió con el error %1. ").arg(attempt.Result) + associate;
    // None means the shell reported no cause, so the topic's general advice is given instead.
    case ShellFailure::None:
        break;
    }
    return WindowsAdvice(topic);
}

// The ICMP service answers ERROR_ACCESS_DENIED only where something above the user forbids it.
std::string WindowsLogCause(AdviceTopic topic)
{
    // Only a refused echo has a cause worth logging.
    if (topic == AdviceTopic::EchoRefused)
        return "El servicio ICMP de Windows (IcmpSendEcho) rechaza los ecos con ERROR_ACCESS_DENIED: una directiva "
               "de seguridad o un cortafuegos impide a este equipo enviar ecos ICMP";
    // Every other topic gets an empty string.
    return {};
}

}  // namespace platform::win
