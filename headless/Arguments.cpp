// Every argument is the user's own: none comes from the network, so the text of a mistake may quote it.
#include "headless/Arguments.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace headless {

namespace {

// The option words are matched exactly, letter case included; those that take a value also match
// in the "word=value" form through Names and ValueOf.
const QString Sweep = QStringLiteral("--recorrer");
const QString Neighbourhood = QStringLiteral("--vecindario");
const QString Output = QStringLiteral("--salida");
const QString OnChange = QStringLiteral("--al-cambiar");
const QString NoMemory = QStringLiteral("--sin-memoria");
const QString AbsentAfter = QStringLiteral("--ausente-tras");
// The memory keeps a hundred scans of a network in a mode: no more can be read back.
constexpr int MostAbsentAfter = 100;
const QString NotifyWord = QStringLiteral("--avisar");
const QString QuietWord = QStringLiteral("--silencio");
const QString ChangesWord = QStringLiteral("--cambios");
const QString SinceWord = QStringLiteral("--desde");
const QString ScheduleWord = QStringLiteral("--programar");
const QString UnscheduleWord = QStringLiteral("--desprogramar");
const QString ShowScheduleWord = QStringLiteral("--programado");
// Any of these anywhere on the line means help, and it is checked before everything else, so
// "--salida -h" shows the help instead of taking -h as a file name.
const QStringList HelpWords = {QStringLiteral("--ayuda"), QStringLiteral("-h"), QStringLiteral("--help"),
                               QStringLiteral("/?")};
const QString Version = QStringLiteral("--version");

// Builds the result of a failed parse: What is Mistake, Mistake holds the message, and every other
// field keeps its default.
Arguments Mistaken(const QString& why)
{
    Arguments wrong;
    wrong.What = Action::Mistake;
    wrong.Mistake = why;
    return wrong;
}

// Wraps user text in Spanish angle quotes, so a value with spaces, or an empty one shown as «»,
// stays visible in the message.
QString Quoted(const QString& text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

// Picks the format from the last suffix only, lowercased: "a.tar.JSON" is Json. A name with no
// suffix fails, and kind is then left as it was.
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
    // The "=" form is tried first. "--salida=" yields an empty value and true, so callers check
    // for emptiness themselves.
    if (argument.startsWith(option + QLatin1Char('='))) {
        value = argument.mid(option.size() + 1);
        return true;
    }
    if (argument != option)
        return false;
    // The option is the last argument, so there is nothing to take and at stays put.
    if (at + 1 >= arguments.size())
        return false;
    // The next argument is taken as it is, even one that starts with "--". at now points at it, so
    // the caller's loop steps past it.
    value = arguments[++at];
    return true;
}

// True for the option alone or followed by "=value"; requiring the "=" keeps "--salidas" from
// counting as --salida.
bool Names(const QString& argument, const QString& option)
{
    return argument == option || argument.startsWith(option + QLatin1Char('='));
}

}  // namespace

namespace {

// --desde's value: a date ("2026-03-14", "14/03/2026") or a local date and time ("2026-03-14T10:00", "2026-03-14
// 10:00:00"), as the memory's ISO 8601 text that sorts with its times.
bool SinceOf(const QString& given, QString& since)
{
    // Each form must match the whole trimmed text. So "14/03/2026 10:00" fails the date forms and
    // is caught by the date-and-time ones, while an impossible date such as 31/02/2026 fails them
    // all.
    const QString text = given.trimmed();
    for (const QString& form : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy")}) {
        const QDate date = QDate::fromString(text, form);
        if (date.isValid()) {
            // A plain date gives "2026-03-14", which sorts before "2026-03-14T00:00:00", so every
            // time on that day counts as since it.
            since = date.toString(Qt::ISODate);
            return true;
        }
    }
    for (const QString& form : {QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm"),
                                QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
                                QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm")}) {
        const QDateTime time = QDateTime::fromString(text, form);
        if (time.isValid()) {
            // Seconds are always written: "2026-03-14 10:00" becomes "2026-03-14T10:00:00", in the
            // shape yyyy-MM-ddTHH:mm:ss.
            since = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            return true;
        }
    }
    return false;
}

// Reads everything after --cambios: --desde and --salida, in any order and as often as given. A
// later --desde replaces an earlier one, and any other word is a mistake.
Arguments ParseChanges(const QStringList& arguments)
{
    Arguments parsed;
    parsed.What = Action::Changes;
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QString& argument = arguments[at];
        if (Names(argument, SinceWord)) {
            QString given;
            if (!ValueOf(arguments, at, SinceWord, given) || given.isEmpty())
                return Mistaken(QStringLiteral("Falta la fecha después de --desde."));
            if (!SinceOf(given, parsed.Since))
                return Mistaken(QStringLiteral("No entiendo la fecha ") + Quoted(given) +
                                QStringLiteral(": escríbala como 2026-03-14, 14/03/2026 o 2026-03-14T10:00."));
        } else if (Names(argument, Output)) {
            QString path;
            if (!ValueOf(arguments, at, Output, path) || path.isEmpty())
                return Mistaken(QStringLiteral("Falta el archivo después de --salida."));
            OutputFile file{path, Format::Report};
            // A .txt file parses as Report and is refused here, so only Spreadsheet and Json
            // outputs reach the change listing.
            if (!FormatOf(path, file.Kind) || file.Kind == Format::Report)
                return Mistaken(QStringLiteral("No conozco el formato de ") + Quoted(path) +
                                QStringLiteral(" para los cambios: la extensión ha de ser .csv o .json."));
            parsed.Outputs.push_back(file);
        } else {
            return Mistaken(QStringLiteral("--cambios solo va con --desde y --salida: no entiendo ") +
                            Quoted(argument) + QLatin1Char('.'));
        }
    }
    return parsed;
}

// --programar [MINUTOS] and the scan's options: the options checked as a scan's, --recorrer when no mode is given,
// and every file made absolute, as the scheduled scan starts in another folder.
Arguments ParseSchedule(const QStringList& arguments)
{
    Arguments parsed;
    parsed.What = Action::Schedule;
    qsizetype at = 1;
    bool number = false;
    // A first argument that reads as a whole number is the minutes. Anything else, such as
    // --avisar, leaves Minutes at its default and begins the scan's options.
    if (at < arguments.size()) {
        const int minutes = arguments[at].toInt(&number);
        if (number) {
            // The bounds come from Arguments.h: 0 or 1441 is a mistake, while 1 and 1440 are
            // taken.
            if (minutes < MinMinutes || minutes > MaxMinutes)
                return Mistaken(QStringLiteral("--programar toma de ") + QString::number(MinMinutes) +
                                QStringLiteral(" a ") + QString::number(MaxMinutes) + QStringLiteral(" minutos."));
            parsed.Minutes = minutes;
            ++at;
        }
    }
    QStringList scan = arguments.mid(at);
    // Only a missing mode is filled in: "--programar 30 --avisar" checks and keeps "--recorrer
    // --avisar", and a given --vecindario stays as it is.
    if (!scan.contains(Sweep) && !scan.contains(Neighbourhood))
        scan.prepend(Sweep);
    // The scan's options go through the whole parser, so every rule of a scan holds here too, and
    // its mistakes come back unchanged.
    const Arguments checked = ParseArguments(scan);
    if (checked.What == Action::Mistake)
        return checked;
    // Any other result is refused. For example, "--programar --programar --recorrer" makes the
    // inner parse return Schedule.
    if (checked.What != Action::Scan)
        return Mistaken(QStringLiteral("Después de --programar van las opciones de una búsqueda."));
    // The same line, each file and program given with a folder made absolute.
    for (qsizetype i = 0; i < scan.size(); ++i) {
        // Only the values of --salida and --al-cambiar are paths; the inner loop stops at the
        // first of the two that matches the argument.
        for (const QString* option : {&Output, &OnChange}) {
            if (scan[i] == *option && i + 1 < scan.size()) {
                // i moves onto the value, and the outer loop's step then passes it, so the value
                // is never read as an option.
                ++i;
                // An output file is always made absolute. A program is made absolute only when it
                // names a folder, so a bare "aviso" is kept as typed while "bin/aviso" gets the
                // current folder in front.
                if (*option == Output || scan[i].contains(QLatin1Char('/')) || scan[i].contains(QLatin1Char('\\')))
                    scan[i] = QDir::toNativeSeparators(QFileInfo(scan[i]).absoluteFilePath());
                break;
            } else if (scan[i].startsWith(*option + QLatin1Char('='))) {
                QString value = scan[i].mid(option->size() + 1);
                if (*option == Output || value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')))
                    value = QDir::toNativeSeparators(QFileInfo(value).absoluteFilePath());
                // The "=" form is rebuilt around the new value, so the option stays in one
                // argument.
                scan[i] = *option + QLatin1Char('=') + value;
                break;
            }
        }
    }
    // Scheduled keeps the line as typed apart from those paths, plus the --recorrer that may have
    // been put in front. The other scan fields stay at their defaults in this result, as checked
    // is not copied into it.
    parsed.Scheduled = scan;
    return parsed;
}

}  // namespace

Arguments ParseArguments(const QStringList& arguments)
{
    Arguments parsed;
    // No arguments leaves What at Window.
    if (arguments.isEmpty())
        return parsed;
    // Asking for help or the version answers that, whatever else the line holds.
    for (const QString& argument : arguments)
        if (HelpWords.contains(argument)) {
            parsed.What = Action::Help;
            return parsed;
        }
    // --version is looked for only after help, so a line with both shows the help.
    if (arguments.contains(Version)) {
        parsed.What = Action::Version;
        return parsed;
    }

    // An action word first: the rest of the line is its own.
    if (arguments.front() == ChangesWord)
        return ParseChanges(arguments);
    // ParseChanges and ParseSchedule get the whole list and skip its first item themselves.
    if (arguments.front() == ScheduleWord)
        return ParseSchedule(arguments);
    for (const QString& word : {UnscheduleWord, ShowScheduleWord})
        if (arguments.front() == word) {
            // These two take nothing after them: "--programado --avisar" is a mistake.
            if (arguments.size() > 1)
                return Mistaken(word + QStringLiteral(" va solo."));
            parsed.What = word == UnscheduleWord ? Action::Unschedule : Action::ShowSchedule;
            return parsed;
        }
    // An action word anywhere but first is a mistake, and this is checked before any option is
    // read.
    for (const QString& word : {ChangesWord, ScheduleWord, UnscheduleWord, ShowScheduleWord})
        if (arguments.contains(word))
            return Mistaken(word + QStringLiteral(" va el primero."));

    // Set by either mode word. The same word twice is accepted; the other word is a mistake.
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
            // Duplicates are found by the cleaned absolute path, so "a.csv" and "./a.csv" clash
            // while the file keeps its path as given. The comparison is exact, so names that
            // differ only in letter case do not clash.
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
            // A second --al-cambiar is a mistake even when it names the same program.
            if (!parsed.OnChange.isEmpty())
                return Mistaken(QStringLiteral("--al-cambiar va una sola vez."));
            parsed.OnChange = program;
        } else if (Names(argument, AbsentAfter)) {
            QString count;
            bool number = false;
            // Without a value, scans is 0 and number is false; "--ausente-tras=x" fails toInt.
            // Both end in the mistake below, as do 0 and 101.
            const int scans = ValueOf(arguments, at, AbsentAfter, count) ? count.toInt(&number) : 0;
            if (!number || scans < 1 || scans > MostAbsentAfter)
                return Mistaken(QStringLiteral("--ausente-tras va seguido de un número de búsquedas, de 1 a ") +
                                QString::number(MostAbsentAfter) + QLatin1Char('.'));
            parsed.AbsentAfter = scans;
        } else if (argument == NoMemory) {
            parsed.UseMemory = false;
        } else if (argument == NotifyWord) {
            parsed.Notify = true;
        } else if (argument == QuietWord) {
            parsed.Quiet = true;
        } else {
            return Mistaken(QStringLiteral("No entiendo ") + Quoted(argument) + QLatin1Char('.'));
        }
    }
    // The mode may come anywhere on the line. These checks wait for the whole line, so "--avisar
    // --sin-memoria" fails just as "--sin-memoria --avisar" does.
    if (!modeGiven)
        return Mistaken(QStringLiteral("Falta el modo: --recorrer o --vecindario."));
    // The changes come from the memory: without it there is nothing to run the program on.
    if (!parsed.OnChange.isEmpty() && !parsed.UseMemory)
        return Mistaken(QStringLiteral("--al-cambiar necesita la memoria de equipos: no va con --sin-memoria."));
    if (parsed.Notify && !parsed.UseMemory)
        return Mistaken(QStringLiteral("--avisar necesita la memoria de equipos: no va con --sin-memoria."));
    // What becomes Scan only here, once every check has passed.
    parsed.What = Action::Scan;
    return parsed;
}

QString UsageText(int interruptedStatus, const QString& memoryFile)
{
    // A status over 128 is the shell's 128 + the signal's number: systemctl stop sends SIGTERM (15).
    const bool bySignal = interruptedStatus > 128 && interruptedStatus < 128 + 64;
    // With interruptedStatus 130 the text reads "130 detenida con Ctrl-C; 143 detenida por el
    // sistema ...". A status outside 129 to 191 gives only the Ctrl-C part.
    const QString stopped = QString::number(interruptedStatus) + QStringLiteral(" detenida con Ctrl-C") +
                            (bySignal ? QStringLiteral("; ") + QString::number(128 + 15) +
                                           QStringLiteral(" detenida por el sistema (SIGTERM, systemctl stop)")
                                     : QString());
    // The memory file's line appears only when memoryFile is not empty, between the options and
    // the exit statuses.
    return QStringLiteral(
               "Uso: vindra                     abre la ventana\n"
               "     vindra --recorrer   [opciones]\n"
               "     vindra --vecindario [opciones]\n"
               "     vindra --programar [MINUTOS] [opciones]\n"
               "     vindra --desprogramar | --programado\n"
               "     vindra --cambios [--desde FECHA] [--salida ARCHIVO]\n"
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
               "  --avisar               si hubo cambios, un aviso en el escritorio (uno por búsqueda).\n"
               "  --silencio             no escribe los cambios en el registro del sistema (los fallos, sí).\n"
               "  --sin-memoria          no lee ni escribe la memoria de equipos conocidos (sin cambios).\n"
               "  --ayuda, -h, --help, /?  muestra esta ayuda.\n"
               "  --version              muestra la versión.\n"
               "\n"
               "Vigilar la red:\n"
               "  --programar [MINUTOS]  programa un recorrido cada MINUTOS (15 si no se dice) para este usuario,\n"
               "                         con las opciones que sigan (p. ej. --programar 30 --avisar); otra vez,\n"
               "                         sustituye lo programado.\n"
               "  --desprogramar         quita lo programado.   --programado  dice qué hay programado.\n"
               "  --cambios              lista los cambios guardados, los últimos primero; --desde FECHA\n"
               "                         (2026-03-14 o 14/03/2026) desde ese día; --salida .csv o .json.\n"
               "Cada cambio va también al registro del sistema, con el origen «Vindra».\n") +
           (memoryFile.isEmpty() ? QString()
                                 : QStringLiteral("La memoria de equipos conocidos: ") + memoryFile + QLatin1Char('\n')) +
           QStringLiteral(
               "\n"
               "Estado de salida: 0 se hizo la búsqueda (encontrara lo que encontrara); 1 argumentos\n"
               "incorrectos; 2 no se pudo buscar (sin red IPv4, sin permiso para enviar ecos); 3 no se pudo\n"
               "escribir una salida; ") +
           stopped + QStringLiteral(".\n");
}

}  // namespace headless
