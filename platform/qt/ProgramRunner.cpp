#include "platform/qt/ProgramRunner.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QProcess>

namespace platform::qt {

namespace {

// How often a wait looks at whether the user asked to stop.
constexpr int StopLookMs = 100;

}  // namespace

ProgramRun RunDirectly(const QString& program, const QStringList& arguments, int timeoutMs, ProcessTree& tree,
                       const std::function<bool()>& stopped)
{
    ProgramRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    tree.Prepare(process);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return run;
    run.Started = true;
    if (!tree.Hold(process)) {
        process.kill();
        process.waitForFinished();
        run.Crashed = true;
        return run;
    }
    QElapsedTimer waited;
    waited.start();
    bool finished = false;
    // In slices: a stop the user asks for reaches this program only through us, as its tree is no longer ours.
    while (!finished && waited.elapsed() < timeoutMs && !(stopped && stopped())) {
        const auto left = static_cast<int>(timeoutMs - waited.elapsed());
        finished = process.waitForFinished(std::max(1, std::min(StopLookMs, left))) ||
                   process.state() == QProcess::NotRunning;
    }
    if (!finished) {
        run.TimedOut = true;
        tree.End();
        process.kill();
        process.waitForFinished();
        return run;
    }
    // What it started and left running ends with it.
    tree.End();
    run.Crashed = process.exitStatus() == QProcess::CrashExit;
    run.ExitCode = process.exitCode();
    return run;
}

}  // namespace platform::qt
