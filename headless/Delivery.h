// What a finished scan becomes on the command line: its document, the files or the table and change summary, the
// program run on changes, and the exit status.
#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "headless/Arguments.h"
#include "outputs/ScanDocument.h"
#include "platform/Console.h"
#include "platform/Platform.h"
#include "scan/FoundHost.h"

class CardMakers;

namespace headless {

// What the memory of known devices told of one host.
struct HostMemory {
    QString FirstSeen;  // ISO 8601, as the memory keeps it
    QString LastSeen;   // the last scan that listed it before this one; empty for none
    QString OwnName;
    bool New = false;       // never seen on this network before
    bool Returned = false;  // known here, not in the network's previous scan
};

struct FinishedScan {
    outputs::NetworkFacts Network;
    Mode ScanMode = Mode::Sweep;
    QDateTime Started;
    QDateTime Ended;
    bool Stopped = false;
    std::vector<scan::FoundHost> Hosts;  // as the scan found them: those that answered, those present without echo
    std::vector<HostMemory> Memories;             // one per host; empty when the memory was left out or failed
    std::optional<outputs::ChangeList> Changes;  // nullopt when the memory was left out or failed
};

// The scan as the outputs write it. A row's state is nuevo, vuelve or conocido once there is an earlier scan of the
// network to compare with; on the first one it is empty, as the window marks nothing then.
outputs::ScanDocument DocumentOf(const FinishedScan& scan, const CardMakers* makers);

// The programs --al-cambiar runs get this long before they are ended.
constexpr int OnChangeWaitMs = 60'000;

// Writes the files --salida names, or without any the table and the change summary on standard output; runs the
// program --al-cambiar names when something changed; writes the scan's lines to the system log (not with --silencio)
// and shows the desktop notice (--avisar) when something changed; tells the console everything is written. Returns the exit
// status: 3 when a file could not be written, else the console's interrupted status for a stopped scan, else 0.
int Deliver(const Arguments& arguments, const outputs::ScanDocument& scan, platform::Platform& os,
            platform::Console& console);

}  // namespace headless
