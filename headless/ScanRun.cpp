// Until the scan engine leaves the window for a room of its own, the command line has no scan to drive: it says so
// and ends as a scan that could not run, sending nothing.
#include "headless/ScanRun.h"

#include "headless/ExitStatus.h"

namespace headless {

int RunScan(const Arguments&, platform::Platform&, platform::Console& console)
{
    console.WriteError(QStringLiteral("Esta versión de Vindra todavía no busca sin ventana: abra la ventana con "
                                      "«vindra».\n"));
    return StatusCannotScan;
}

}  // namespace headless
