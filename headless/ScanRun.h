// A scan driven from the command line: the scan engine with a sink of its own, the memory's visit, then the files.
#pragma once

#include "headless/Arguments.h"
#include "platform/Console.h"
#include "platform/Platform.h"

namespace headless {

// Runs the scan the arguments ask for and delivers it; returns the exit status. Nothing is sent when the machine has
// no IPv4 address on a network; a scan that meets the refusal to send echoes stops at once and records nothing.
int RunScan(const Arguments& arguments, platform::Platform& os, platform::Console& console);

}  // namespace headless
