// One run of a scan: the steps both modes share (the pause, one host's probe, the end) and what the run found.
#pragma once

#include <vector>

#include <QString>

#include "scan/ScanDrive.h"
#include "scan/ScanResult.h"

namespace scan {

// The longest the stacks take to confirm a stale neighbour again once traffic goes to it: they wait five seconds
// before asking (DELAY_FIRST_PROBE_TIME), then a second for each answer (RETRANS_TIMER).
inline constexpr double ReconfirmMs = 6500;
// How often the end of a scan looks at the table while hosts are awaited.
inline constexpr double ReconfirmLookMs = 250;

class ScanRun {
public:
    ScanRun(const ScanDrive& drive, ScanMode mode);

    // Waits ms while the driver's events are handled; false when the driver went away meanwhile.
    bool Pause(double ms);

    // What probing one host found: whether it answered the echo, and its MAC text: for a host that answered, the
    // lookup's (empty when none was found); for a silent one, the neighbour table's when the host confirmed its entry
    // during this scan (present without echo), else empty. Confirming: silent, its entry cached from earlier
    // traffic, and the stack asking it again; the driver hands it to Await. Or that the driver went away meanwhile,
    // after which the run must touch nothing more.
    struct Probe {
        bool Gone = false;
        bool Answered = false;
        QString Mac;
        bool Confirming = false;
        double EchoSentMs = 0;  // on the platform's MonotonicMs
    };
    // The echo, then the MAC text; nothing is sent to an empty address.
    Probe ProbeHost(const QString& address);

    // A silent host whose cached entry the stack is confirming again (Probe::Confirming): present, without echo,
    // once its host answers, which the stack asks only a few seconds after the echo. host as the driver would list
    // it, but for its MAC.
    void Await(const FoundHost& host, double echoSentMs);
    // Whether a host handed to Await is still undecided.
    bool Awaiting() const { return !m_awaited.empty(); }
    // The awaited hosts confirmed by now, with their MAC; those given up on, or not confirmed ReconfirmMs after
    // their echo, are forgotten.
    std::vector<FoundHost> Confirmations();

    // Kept for the end and told to the driver.
    void Found(const FoundHost& host);
    // Tells the driver the end, natural or stopped.
    void End(bool stopped);

    ScanResult& Result() { return m_result; }

private:
    struct Awaited {
        FoundHost Host;
        double EchoSentMs = 0;
    };

    const ScanDrive& m_drive;
    double m_startedMs;  // on the platform's MonotonicMs: what the neighbour table says since then is this scan's
    std::vector<Awaited> m_awaited;
    bool m_refusalTold = false;  // this run has told that no echo can be sent
    ScanResult m_result;
};

}  // namespace scan
