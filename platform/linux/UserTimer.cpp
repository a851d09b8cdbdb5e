// A monotonic timer (OnUnitActiveSec), not a calendar one: any number of minutes works, not only the divisors of an
// hour, and a machine that slept starts one scan when it wakes rather than one per missed slot.
#include "platform/linux/UserTimer.h"


#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "platform/linux/HomeFolder.h"

namespace platform::sys {

namespace {

const QString Systemctl = QStringLiteral("systemctl");

// The service unit's path inside folder, named after ScheduledUnit; TimerFile below gives the same
// path ending in .timer, and every function here finds the two files through these two.
QString ServiceFile(const QString& folder)
{
    return QDir(folder).filePath(ScheduledUnit + QStringLiteral(".service"));
}

QString TimerFile(const QString& folder)
{
    return QDir(folder).filePath(ScheduledUnit + QStringLiteral(".timer"));
}

// One sentence for a systemctl run that did not succeed, checked in this order: never started,
// then timed out, else its exit code, which is also what a crashed run reports.
QString Failure(const QString& what, const ProgramRun& run)
{
    if (!run.Started)
        return what + QStringLiteral(": no se pudo ejecutar systemctl");
    if (run.TimedOut)
        return what + QStringLiteral(": systemctl no terminó a tiempo");
    return what + QStringLiteral(": systemctl terminó con el estado ") + QString::number(run.ExitCode);
}

// Only a run that started, ended within its time, did not crash and exited with 0 counts;
// SetUserTimer stops at the first step that fails this, and DescribeUserTimer reads is-active's
// answer through it.
bool Succeeded(const ProgramRun& run)
{
    return run.Started && !run.TimedOut && !run.Crashed && run.ExitCode == 0;
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
// write leaves any earlier unit as it was; why is set only on failure, with the path and Qt's
// error text.
bool Write(const QString& path, const QString& text, QString& why)
{
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    why = QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
    return false;
}

// At most the first 64 KiB, decoded as UTF-8; a missing or unreadable file gives an empty string,
// which DescribeUserTimer takes as nothing scheduled.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(64 * 1024)) : QString();
}

}  // namespace

QString UnitArgument(const QString& argument)
{
    // Every character but the seven listed is copied as it is, so /opt/my app/50% becomes "/opt/my
    // app/50%%", one quoted argument with the specifier sign doubled.
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '%': out += QStringLiteral("%%"); break;
        case '$': out += QStringLiteral("$$"); break;
        default: out += c;
        }
    }
    return out + QLatin1Char('"');
}

UnitTexts ScheduledUnits(const QString& program, const ScheduledScan& scan)
{
    // The program comes first, then each of the scan's arguments, each quoted on its own and
    // joined by single spaces into ExecStart.
    QStringList command{UnitArgument(program)};
    for (const QString& argument : scan.Arguments)
        command << UnitArgument(argument);
    // The same number goes into the timer's description and its interval: with Minutes 15 the
    // timer reads OnUnitActiveSec=15min.
    const QString minutes = QString::number(scan.Minutes);
    UnitTexts units;
    units.Service = QStringLiteral(
                        "# Written by `vindra --programar`, replaced whole when it is run again; `vindra --desprogramar` "
                        "removes it.\n"
                        "[Unit]\n"
                        "Description=Vindra: búsqueda programada de la red local\n"
                        "\n"
                        "[Service]\n"
                        "Type=oneshot\n"
                        "ExecStart=") +
                    command.join(QLatin1Char(' ')) +
                    QStringLiteral("\n"
                                   "# Stopped by systemctl: the rows found so far were written and the scan recorded "
                                   "as stopped.\n"
                                   "SuccessExitStatus=143\n"
                                   "Nice=10\n");
    // OnActiveSec=1min runs the first scan a minute after the timer starts; after that each run
    // comes scan.Minutes after the service last started, and AccuracySec lets systemd shift it by
    // up to 30 seconds.
    units.Timer = QStringLiteral("# Written by `vindra --programar`; starts ") + ScheduledUnit +
                  QStringLiteral(".service.\n"
                                 "[Unit]\n"
                                 "Description=Vindra: búsqueda de la red local cada ") +
                  minutes +
                  QStringLiteral(" minutos\n"
                                 "\n"
                                 "[Timer]\n"
                                 "OnActiveSec=1min\n"
                                 "OnUnitActiveSec=") +
                  minutes +
                  QStringLiteral("min\n"
                                 "AccuracySec=30s\n"
                                 "\n"
                                 "[Install]\n"
                                 "WantedBy=timers.target\n");
    return units;
}

QString UserUnitFolder()
{
    // XDG_CONFIG_HOME counts only when set to an absolute path; unset, empty or relative values
    // fall back to the home folder's .config, and cleanPath folds the doubled slash, so /x/ gives
    // /x/systemd/user.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const QString base = config && *config == '/' ? QString::fromLocal8Bit(config)
                                                  : QString::fromStdString(HomeFolder()) + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/systemd/user"));
}

bool Lingering()
{
    // logind keeps one file per lingering user, named after the user.
    const char* user = std::getenv("USER");
    // An unset or empty USER counts as not lingering, as does a name with no file in logind's
    // linger folder.
    const QString name = user && *user ? QString::fromLocal8Bit(user) : QString();
    return !name.isEmpty() && QFile::exists(QStringLiteral("/var/lib/systemd/linger/") + name);
}

ScheduleAnswer SetUserTimer(const QString& folder, const QString& program, const ScheduledScan& scan, bool lingering,
                            const RunTool& run)
{
    const UnitTexts units = ScheduledUnits(program, scan);
    QString why;
    // mkpath also succeeds when the folder already exists; only when it cannot be made does the
    // call stop, before any file is written.
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("No he podido crear ") + QDir::toNativeSeparators(folder) + QStringLiteral(".\n")};
    // The service first: a timer never starts a service whose file is still the old one's half.
    if (!Write(ServiceFile(folder), units.Service, why) || !Write(TimerFile(folder), units.Timer, why))
        return {false, QStringLiteral("No he podido escribir ") + why + QStringLiteral(".\n")};

    const QString timer = ScheduledUnit + QStringLiteral(".timer");
    // Built before systemctl runs, so a failure further down still reports what was written and
    // where.
    QString text = QStringLiteral("Programado: vindra ") + scan.Arguments.join(u' ') +
                   QStringLiteral(" cada ") + QString::number(scan.Minutes) + QStringLiteral(" minutos.\nUnidades: ") +
                   QDir::toNativeSeparators(ServiceFile(folder)) + QStringLiteral(" y ") + timer + QStringLiteral("\n");
    // restart, not start: a timer already running takes the new interval.
    for (const QStringList& step : {QStringList{QStringLiteral("--user"), QStringLiteral("daemon-reload")},
                                    QStringList{QStringLiteral("--user"), QStringLiteral("enable"), timer},
                                    QStringList{QStringLiteral("--user"), QStringLiteral("restart"), timer}}) {
        // daemon-reload makes the user manager read the new files, enable links the timer into
        // timers.target and restart applies it; the first step that fails ends the call with the
        // commands to run by hand, and the written files stay in place.
        const ProgramRun ran = run(Systemctl, step);
        if (!Succeeded(ran))
            return {false, text + Failure(QStringLiteral("No he podido activarlo (systemctl ") + step.mid(1).join(u' ') +
                                              QLatin1Char(')'), ran) +
                               QStringLiteral(".\nSin gestor de systemd del usuario, actívelo al iniciar sesión con:\n"
                                              "  systemctl --user daemon-reload && systemctl --user enable --now ") +
                               timer + QLatin1Char('\n')};
    }
    // The enable-linger hint is added only on success, and only when the caller said the user is
    // not lingering.
    if (!lingering)
        text += QStringLiteral("Con la sesión cerrada, el gestor de systemd del usuario se detiene y con él las "
                               "búsquedas; para que sigan, una vez:\n  loginctl enable-linger\n");
    return {true, text};
}

ScheduleAnswer RemoveUserTimer(const QString& folder, const RunTool& run)
{
    // With neither file present, systemctl is not run and the answer is still a success.
    const bool present = QFile::exists(ServiceFile(folder)) || QFile::exists(TimerFile(folder));
    if (!present)
        return {true, QStringLiteral("No había nada programado.\n")};
    // The disable's result is kept and acted on only later: the files are removed even when
    // systemctl failed.
    const ProgramRun disabled = run(Systemctl, {QStringLiteral("--user"), QStringLiteral("disable"),
                                                QStringLiteral("--now"), ScheduledUnit + QStringLiteral(".timer")});
    // The timer's file goes first; a file that cannot be removed ends the call as a failure,
    // possibly after the timer's file is already gone.
    for (const QString& file : {TimerFile(folder), ServiceFile(folder)})
        if (QFile::exists(file) && !QFile::remove(file))
            return {false, QStringLiteral("No he podido borrar ") + QDir::toNativeSeparators(file) + QStringLiteral(".\n")};
    // Its result is ignored; it only makes the manager forget the removed units.
    run(Systemctl, {QStringLiteral("--user"), QStringLiteral("daemon-reload")});
    QString text = QStringLiteral("Desprogramado: borradas las unidades ") + ScheduledUnit +
                   QStringLiteral(".service y .timer.\n");
    // A failed disable still gives a success, since the files are gone, but with a warning that
    // the timer may keep running.
    if (!Succeeded(disabled))
        text += Failure(QStringLiteral("El temporizador quizá siga en marcha hasta el próximo inicio de sesión"),
                        disabled) +
                QStringLiteral(".\n");
    return {true, text};
}

ScheduleAnswer DescribeUserTimer(const QString& folder, const RunTool& run)
{
    const QString service = ReadText(ServiceFile(folder));
    const QString timer = ReadText(TimerFile(folder));
    if (service.isEmpty() && timer.isEmpty())
        return {true, QStringLiteral("No hay nada programado (vindra --programar lo programa).\n")};
    // The value after key= on the first line that starts with it, empty when no line does; with
    // OnUnitActiveSec=15min it gives 15min.
    const auto line = [](const QString& text, const QString& key) {
        const QRegularExpression pattern(QStringLiteral("^") + key + QStringLiteral("=(.*)$"),
                                         QRegularExpression::MultilineOption);
        return pattern.match(text).captured(1);
    };
    // is-active --quiet prints nothing and exits 0 only when the timer is active, so Succeeded
    // reads its answer.
    const ProgramRun active =
        run(Systemctl, {QStringLiteral("--user"), QStringLiteral("is-active"), QStringLiteral("--quiet"),
                        ScheduledUnit + QStringLiteral(".timer")});
    QString text = QStringLiteral("Programado cada ") + line(timer, QStringLiteral("OnUnitActiveSec")) +
                   QStringLiteral(": ") + line(service, QStringLiteral("ExecStart")) + QLatin1Char('\n') +
                   QStringLiteral("Unidades: ") + QDir::toNativeSeparators(ServiceFile(folder)) + QStringLiteral(" y ") +
                   ScheduledUnit + QStringLiteral(".timer\n") +
                   (Succeeded(active) ? QStringLiteral("El temporizador está en marcha.\n")
                                      : QStringLiteral("El temporizador no está en marcha (systemctl --user start ") +
                                            ScheduledUnit + QStringLiteral(".timer).\n"));
    // SetUserTimer is told whether the user is lingering; this function asks Lingering itself.
    if (!Lingering())
        text += QStringLiteral("Con la sesión cerrada no busca: loginctl enable-linger lo mantiene.\n");
    return {true, text};
}

}  // namespace platform::sys
