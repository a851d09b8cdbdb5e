#include "headless/CommandLine.h"

#include "headless/Arguments.h"
#include "headless/ScanRun.h"
#include "headless/StandardOutput.h"

namespace headless {

int RunCommandLine(const QStringList& arguments, platform::Platform& os, platform::Console& console)
{
    const Arguments parsed = ParseArguments(arguments);
    switch (parsed.What) {
    case Action::Help: {
        StandardOutput output(console);
        output.Write(UsageText(console.InterruptedStatus()));
        return output.Status(StatusDone);
    }
    case Action::Version: {
        StandardOutput output(console);
        output.Write(QStringLiteral("vindra " VINDRA_VERSION "\n"));
        return output.Status(StatusDone);
    }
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
