// The pace of both scans: the same for every driver, since the pauses are what keeps a scan gentle on the LAN.
#pragma once

namespace scan {

inline constexpr double StartPauseMs = 50;   // after a scan's start, before its first step
inline constexpr double SweepPauseMs = 50;   // before each address of the sweep
inline constexpr double NamePauseMs = 200;   // between a name's resolution and its echo
inline constexpr int SweepHosts = 255;       // the last octets 1 to 255
// The longest a sweep's end waits for the browse it started beside its first addresses, from that start; the browse
// keeps to a shorter time of its own, and the sweep's 255 pauses outlast it, so only a sweep stopped early waits.
inline constexpr double BrowseWaitMs = 3000;

}  // namespace scan
