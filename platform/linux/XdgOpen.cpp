// xdg-open hands the file to the user's associated program, and its exit status tells whether one took it; when none
// did, xdg-mime tells whether the desktop has a program for the type at all.
#include "platform/linux/XdgOpen.h"

#include <QEventLoop>
#include <QMimeDatabase>
#include <QProcess>
#include <QTimer>

namespace platform::sys {

namespace {

// The desktop file xdg-mime names for a type; empty when it names none or cannot be run.
QString DefaultProgram(const QString& mimeType)
{
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(LauncherGraceMs) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

// No launcher at all, else whether the type has a program (xdg-mime's answer).
OpenFailure CauseOfFailure(bool launcherStarted, const QString& program)
{
    if (!launcherStarted)
        return OpenFailure::NoLauncher;
    return program.isEmpty() ? OpenFailure::NoProgram : OpenFailure::ProgramFailed;
}

OpenAttempt Failed(bool launcherStarted, const QString& path)
{
    OpenAttempt attempt;
    // The same shared MIME database xdg-mime reads, by the file's name and contents.
    attempt.MimeType = QMimeDatabase().mimeTypeForFile(path).name();
    if (launcherStarted)
        attempt.Program = DefaultProgram(attempt.MimeType);
    attempt.Failure = CauseOfFailure(launcherStarted, attempt.Program);
    return attempt;
}

}  // namespace

OpenAttempt OpenWithAssociatedProgram(const QString& path, const QString&, int graceMs)
{
    // The working folder only mattered to the launcher of old; xdg-open ignores it.
    // Desktops with a launch service of their own make xdg-open end at once; on a bare window manager it runs the
    // viewer in the foreground and lasts as long as the viewer. So a launcher still running after a moment has
    // found its program, and is left to end on its own: closing this window must not take the viewer with it.
    auto* launcher = new QProcess;
    launcher->setProgram(QStringLiteral("xdg-open"));
    launcher->setArguments({path});
    launcher->setStandardInputFile(QProcess::nullDevice());
    // Its complaints ("no method available") are the caller's to put in words.
    launcher->setStandardOutputFile(QProcess::nullDevice());
    launcher->setStandardErrorFile(QProcess::nullDevice());
    launcher->start();
    if (!launcher->waitForStarted()) {
        delete launcher;
        return Failed(false, path);
    }
    QEventLoop wait;
    QObject::connect(launcher, &QProcess::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(graceMs, &wait, &QEventLoop::quit);
    if (launcher->state() != QProcess::NotRunning)
        wait.exec();
    if (launcher->state() == QProcess::NotRunning) {
        const bool opened = launcher->exitStatus() == QProcess::NormalExit && launcher->exitCode() == 0;
        delete launcher;
        return opened ? OpenAttempt{} : Failed(true, path);
    }
    QObject::connect(launcher, &QProcess::finished, launcher, &QObject::deleteLater);
    return {};
}

}  // namespace platform::sys
