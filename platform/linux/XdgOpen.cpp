// xdg-open hands the file to the user's associated program, and its exit status tells whether one took it.
#include "platform/linux/XdgOpen.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace platform::sys {

bool OpenWithAssociatedProgram(const QString& path, const QString&, int graceMs)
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
        return false;
    }
    QEventLoop wait;
    QObject::connect(launcher, &QProcess::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(graceMs, &wait, &QEventLoop::quit);
    if (launcher->state() != QProcess::NotRunning)
        wait.exec();
    if (launcher->state() == QProcess::NotRunning) {
        const bool opened = launcher->exitStatus() == QProcess::NormalExit && launcher->exitCode() == 0;
        delete launcher;
        return opened;
    }
    QObject::connect(launcher, &QProcess::finished, launcher, &QObject::deleteLater);
    return true;
}

}  // namespace platform::sys
