// The command line and the window are two programs side by side, so a scan run from a terminal or a scheduler
// loads no display library: the command line hands a plain start over to the window program.
#pragma once

namespace platform {

// Starts the window program beside this one with the same arguments (argv as main() got it). On Linux this process
// becomes it and the call returns only when that failed; on Windows it starts the window program and returns at
// once, as a window program started from a console would. Returns the exit status for this process: 0 when the
// window program started, else non-zero after saying why on standard error.
int OpenWindowProgram(char** argv);

}  // namespace platform
