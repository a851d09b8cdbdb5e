// `vindra --cambios`: the changes the memory kept, on the terminal or into files.
#pragma once

#include "headless/Arguments.h"
#include "platform/Console.h"
#include "platform/Platform.h"

namespace headless {

// Reads the memory in the user's data folder (creating nothing) and writes its changes since arguments.Since: a
// table on standard output, or each --salida file. The exit status: 0, 2 when the memory could not be read, 3 when a
// file could not be written.
int RunChangeLog(const Arguments& arguments, platform::Platform& os, platform::Console& console);

}  // namespace headless
