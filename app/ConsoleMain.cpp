// Starts the command line's program, the one `vindra` names: a scan without a window, its help or its version, or,
// with no arguments, the window program beside it.
#include "app/CommandLine.h"
#include "platform/WindowProgram.h"

int main(int argc, char* argv[])
{
    if (argc <= 1)
        return platform::OpenWindowProgram(argv);
    return RunWithoutWindow(argc, argv);
}
