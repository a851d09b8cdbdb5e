// The neighbourhood scan: the names the browse found, each resolved, paused over, and sent one echo; every host
// that answers is listed under its browsed name, with its MAC text or without.
#pragma once

#include "scan/NameList.h"
#include "scan/ScanDrive.h"

namespace scan {

// One neighbourhood scan, from the driver's start to its end, which the sink is told. The browse's names are
// appended to names, which the run then reads row by row. Returns at once, telling nothing more, once the sink is
// gone.
void Neighbourhood(const ScanDrive& drive, NameList& names);

}  // namespace scan
