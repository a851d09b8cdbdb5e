#include "platform/qt/ProgramRunner.h"

#include <QProcess>

namespace platform::qt {

ProgramRun RunDirectly(const QString& program, const QStringList& arguments, int timeoutMs)
{
    ProgramRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return run;
    run.Started = true;
    if (!process.waitForFinished(timeoutMs)) {
        run.TimedOut = true;
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Crashed = process.exitStatus() == QProcess::CrashExit;
    run.ExitCode = process.exitCode();
    return run;
}

}  // namespace platform::qt
