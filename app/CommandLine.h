// A scan without a window: what both programs run when the command line asks for one.
#pragma once

// Takes the real platform and console of this process and runs the command line (headless/). Returns its exit
// status.
int RunWithoutWindow(int argc, char* argv[]);
