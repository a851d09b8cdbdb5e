#include "headless/CommandLine.h"

#include "headless/Arguments.h"
#include "headless/ScanRun.h"

namespace headless {

int RunCommandLine(const QStringList& arguments, platform::Platform& os, platform::Console& console)
{
    const Arguments parsed = ParseArguments(arguments);
    switch (parsed.What) {
    case Action::Help:
        console.WriteOutput(UsageText(console.InterruptedStatus()));
        return StatusDone;
    case Action::Version:
        console.WriteOutput(QStringLiteral("vindra " VINDRA_VERSION "\n"));
        return StatusDone;
    case Action::Mistake:
        console.WriteError(parsed.Mistake + QStringLiteral("\n\n") + UsageText(console.InterruptedStatus()));
        return StatusMistake;
    case Action::Window:  // the programs' mains open the window themselves; nothing to run here
        return StatusDone;
    case Action::Scan:
        break;
    }
    return RunScan(parsed, os, console);
}

}  // namespace headless
