// Every argument is the user's own: none comes from the network, so the text of a mistake may quote it.
#include "headless/Arguments.h"

#include <QDir>
#include <QFileInfo>

namespace headless {

namespace {

const QString Sweep = QStringLiteral("--recorrer");
const QString Neighbourhood = QStringLiteral("--vecindario");
const QString Output = QStringLiteral("--salida");
const QString OnChange = QStringLiteral("--al-cambiar");
const QString NoMemory = QStringLiteral("--sin-memoria");
const QString AbsentAfter = QStringLiteral("--ausente-tras");
// The memory keeps a hundred scans of a network in a mode: no more can be read back.
constexpr int MostAbsentAfter = 100;
const QStringList HelpWords = {QStringLiteral("--ayuda"), QStringLiteral("-h"), QStringLiteral("--help"),
                               QStringLiteral("/?")};
const QString Version = QStringLiteral("--version");

Arguments Mistaken(const QString& why)
{
    Arguments wrong;
    wrong.What = Action::Mistake;
    wrong.Mistake = why;
    return wrong;
}

QString Quoted(const QString& text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

bool FormatOf(const QString& path, Format& kind)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("txt"))
        kind = Format::Report;
    else if (suffix == QLatin1String("csv"))
        kind = Format::Spreadsheet;
    else if (suffix == QLatin1String("json"))
        kind = Format::Json;
    else
        return false;
    return true;
}

// The value of an option given as "--option VALUE" or "--option=VALUE"; at is moved past it. False when the
// argument is another option or there is no value.
bool ValueOf(const QStringList& arguments, qsizetype& at, const QString& option, QString& value)
{
    const QString& argument = arguments[at];
    if (argument.startsWith(option + QLatin1Char('='))) {
        value = argument.mid(option.size() + 1);
        return true;
    }
    if (argument != option)
        return false;
    if (at + 1 >= arguments.size())
        return false;
    value = arguments[++at];
    return true;
}

bool Names(const QString& argument, const QString& option)
{
    return argument == option || argument.startsWith(option + QLatin1Char('='));
}

}  // namespace

Arguments ParseArguments(const QStringList& arguments)
{
    Arguments parsed;
    if (arguments.isEmpty())
        return parsed;
    // Asking for help or the version answers that, whatever else the line holds.
    for (const QString& argument : arguments)
        if (HelpWords.contains(argument)) {
            parsed.What = Action::Help;
            return parsed;
        }
    if (arguments.contains(Version)) {
        parsed.What = Action::Version;
        return parsed;
    }

    bool modeGiven = false;
    QStringList seen;  // the output files, as absolute paths
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments[at];
        if (argument == Sweep || argument == Neighbourhood) {
            const Mode mode = argument == Sweep ? Mode::Sweep : Mode::Neighbourhood;
            if (modeGiven && mode != parsed.ScanMode)
                return Mistaken(QStringLiteral("--recorrer y --vecindario no van juntos: elija uno."));
            parsed.ScanMode = mode;
            modeGiven = true;
        } else if (Names(argument, Output)) {
            QString path;
            if (!ValueOf(arguments, at, Output, path) || path.isEmpty())
                return Mistaken(QStringLiteral("Falta el archivo después de --salida."));
            OutputFile file{path, Format::Report};
            if (!FormatOf(path, file.Kind))
                return Mistaken(QStringLiteral("No conozco el formato de ") + Quoted(path) +
                                QStringLiteral(": la extensión ha de ser .txt, .csv o .json."));
            const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
            if (seen.contains(absolute))
                return Mistaken(QStringLiteral("El archivo ") + Quoted(path) +
                                QStringLiteral(" está dos veces en --salida."));
            seen << absolute;
            parsed.Outputs.push_back(file);
        } else if (Names(argument, OnChange)) {
            QString program;
            if (!ValueOf(arguments, at, OnChange, program) || program.isEmpty())
                return Mistaken(QStringLiteral("Falta el programa después de --al-cambiar."));
            if (!parsed.OnChange.isEmpty())
                return Mistaken(QStringLiteral("--al-cambiar va una sola vez."));
            parsed.OnChange = program;
        } else if (Names(argument, AbsentAfter)) {
            QString count;
            bool number = false;
            const int scans = ValueOf(arguments, at, AbsentAfter, count) ? count.toInt(&number) : 0;
            if (!number || scans < 1 || scans > MostAbsentAfter)
                return Mistaken(QStringLiteral("--ausente-tras va seguido de un número de búsquedas, de 1 a ") +
                                QString::number(MostAbsentAfter) + QLatin1Char('.'));
            parsed.AbsentAfter = scans;
        } else if (argument == NoMemory) {
            parsed.UseMemory = false;
        } else {
            return Mistaken(QStringLiteral("No entiendo ") + Quoted(argument) + QLatin1Char('.'));
        }
    }
    if (!modeGiven)
        return Mistaken(QStringLiteral("Falta el modo: --recorrer o --vecindario."));
    // The changes come from the memory: without it there is nothing to run the program on.
    if (!parsed.OnChange.isEmpty() && !parsed.UseMemory)
        return Mistaken(QStringLiteral("--al-cambiar necesita la memoria de equipos: no va con --sin-memoria."));
    parsed.What = Action::Scan;
    return parsed;
}

QString UsageText(int interruptedStatus)
{
    return QStringLiteral(
               "Uso: vindra                     abre la ventana\n"
               "     vindra --recorrer   [opciones]\n"
               "     vindra --vecindario [opciones]\n"
               "\n"
               "Busca los equipos de la red local sin abrir la ventana:\n"
               "  --recorrer             recorre las 255 direcciones de la subred, como «PC's  y AP's»\n"
               "  --vecindario           busca los equipos que se anuncian en la red, como «PC's  conectadas.»\n"
               "\n"
               "Opciones:\n"
               "  --salida ARCHIVO       escribe el resultado en ARCHIVO, en el formato de su extensión:\n"
               "                         .txt el reporte de la ventana, .csv una hoja de cálculo, .json un\n"
               "                         documento JSON. Se puede repetir. Sin --salida, la salida estándar\n"
               "                         recibe una tabla de los equipos y los cambios.\n"
               "  --al-cambiar PROGRAMA  si hubo cambios desde el recorrido anterior de la red, ejecuta PROGRAMA\n"
               "                         con un único argumento: la ruta de un archivo JSON con los cambios.\n"
               "                         Vindra lo espera 60 segundos como mucho.\n"
               "  --ausente-tras N       un equipo es «ausente» cuando N búsquedas completas seguidas de la red\n"
               "                         en este modo no lo encuentran (por omisión 2; 1 lo dice a la primera).\n"
               "                         Un móvil que duerme durante menos búsquedas no se ha ido: ni es\n"
               "                         «ausente» ni, cuando aparece, «vuelve». Una búsqueda detenida no\n"
               "                         cuenta como falta.\n"
               "  --sin-memoria          no lee ni escribe la memoria de equipos conocidos (sin cambios).\n"
               "  --ayuda, -h, --help, /?  muestra esta ayuda.\n"
               "  --version              muestra la versión.\n"
               "\n"
               "Estado de salida: 0 se hizo la búsqueda (encontrara lo que encontrara); 1 argumentos\n"
               "incorrectos; 2 no se pudo buscar (sin red IPv4, sin permiso para enviar ecos); 3 no se pudo\n"
               "escribir una salida; ") +
           QString::number(interruptedStatus) + QStringLiteral(" detenida con Ctrl-C.\n");
}

}  // namespace headless
