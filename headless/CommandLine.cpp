/*
 * Dispatches the parsed command line to one action and returns its exit status. Help, version and
 * mistakes are answered here, the change log and the scan go to their own runners, and the three
 * schedule actions pass the console's answer through Told. Help and version write through
 * StandardOutput, so a failed write to standard output turns their status into StatusUnwritten.
 */
#include "headless/CommandLine.h"

#include <QDir>

#include "headless/Arguments.h"
#include "headless/ChangeLogRun.h"
#include "headless/ScanRun.h"
#include "headless/StandardOutput.h"
#include "known/Remember.h"

namespace headless {

namespace {

// The path of the memory file that the usage text names, in native separators; empty when the
// platform gives no data folder.
QString MemoryFile(platform::Platform& os)
{
    const QString folder = os.DataFolder();
    return folder.isEmpty() ? QString()
                            : QDir::toNativeSeparators(QDir(folder).filePath(QString::fromUtf8(known::StoreFileName)));
}

// Shows a schedule action's answer, on standard output when it is done and on standard error when
// not, then tells the console it has finished. Returns StatusDone or StatusCannotScan, or
// StatusUnwritten when standard output failed.
int Told(const platform::ScheduleAnswer& answer, platform::Console& console)
{
    StandardOutput output(console);
    if (answer.Done)
        output.Write(answer.Text);
    else
        console.WriteError(answer.Text);
    console.Finished();
    return output.Status(answer.Done ? StatusDone : StatusCannotScan);
}

}  // namespace

int RunCommandLine(const QStringList& arguments, platform::Platform& os, platform::Console& console)
{
    const Arguments parsed = ParseArguments(arguments);
    switch (parsed.What) {
    case Action::Help: {
        StandardOutput output(console);
        output.Write(UsageText(console.InterruptedStatus(), MemoryFile(os)));
        return output.Status(StatusDone);
    }
    case Action::Changes:
        return RunChangeLog(parsed, os, console);
    case Action::Schedule:
        return Told(console.SetSchedule({parsed.Minutes, parsed.Scheduled}), console);
    case Action::Unschedule:
        return Told(console.RemoveSchedule(), console);
    case Action::ShowSchedule:
        return Told(console.DescribeSchedule(), console);
    case Action::Version: {
        StandardOutput output(console);
        output.Write(QStringLiteral("vindra " VINDRA_VERSION "\n"));
        return output.Status(StatusDone);
    }
    case Action::Mistake:
        // Written straight to standard error rather than through StandardOutput, so the status
        // stays StatusMistake whatever happens to standard output.
        console.WriteError(parsed.Mistake + QStringLiteral("\n\n") + UsageText(console.InterruptedStatus(), MemoryFile(os)));
        return StatusMistake;
    case Action::Window:  // the programs' mains open the window themselves; nothing to run here
        return StatusDone;
    // Breaks out to reach RunScan below; an Action value with no case here also ends up running a
    // scan.
    case Action::Scan:
        break;
    }
    return RunScan(parsed, os, console);
}

}  // namespace headless
