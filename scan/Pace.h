// The pace of both scans: the same for every driver, since the pauses are what keeps a scan gentle on the LAN.
#pragma once

namespace scan {

inline constexpr double StartPauseMs = 50;   // after a scan's start, before its first step
inline constexpr double SweepPauseMs = 50;   // before each address of the sweep
inline constexpr double NamePauseMs = 200;   // between a name's resolution and its echo
inline constexpr int SweepHosts = 255;       // the last octets 1 to 255

}  // namespace scan
