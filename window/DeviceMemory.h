// What the window hands the memory of known devices and what it shows of it: which LAN a scan walked, each row
// as the memory keys it, and the hover's lines about the device's past.
#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "known/KnownDevices.h"
#include "platform/Platform.h"

// Where a name row keeps the hover's memory lines; clear of the roles the rows keep for the scans.
constexpr int MemoryRole = Qt::UserRole + 20;

// A MAC text as the memory keys it ("00-1A-2B-3C-4D-5E"), or empty for one that names no card ("MAC Error").
std::string MacKey(const QString& macText);

// The LAN of a scan's rows: the /24 most of them lie in (the first row's on a tie) and the default route's gateway,
// by its MAC where the neighbour table or the rows know it, else by its address. nullopt with no rows.
std::optional<known::Network> NetworkOf(const std::vector<known::Sighting>& rows,
                                        const std::optional<platform::LanGateway>& route);

// The hover's lines: first seen, last seen before this scan, earlier addresses and names.
QString MemoryLines(const known::Memory& memory);

// A time the memory keeps ("2026-03-14T11:00:00") as the user reads it: "14/03/2026 11:00".
QString ShownTime(const std::string& when);
