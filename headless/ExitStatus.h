// The exit statuses of the command line; a scan stopped by Ctrl-C ends with the console's InterruptedStatus().
#pragma once

namespace headless {

constexpr int StatusDone = 0;        // the scan ran, whatever it found
constexpr int StatusMistake = 1;     // wrong arguments: the usage on standard error, nothing sent
constexpr int StatusCannotScan = 2;  // no IPv4 LAN, no permission to send echoes
constexpr int StatusUnwritten = 3;   // an output could not be written (the others were)

}  // namespace headless
