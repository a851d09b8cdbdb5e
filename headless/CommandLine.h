// The command line of the program: a scan without a window, its help, its version, or a mistake.
#pragma once

#include <QStringList>

#include "headless/ExitStatus.h"
#include "platform/Console.h"
#include "platform/Platform.h"

namespace headless {

// Runs what the arguments (those after the program's name) ask for and returns the exit status.
int RunCommandLine(const QStringList& arguments, platform::Platform& os, platform::Console& console);

}  // namespace headless
