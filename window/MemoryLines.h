// What the window shows of the memory of known devices on a row's hover: the device's past.
#pragma once

#include <QString>

#include "known/KnownDevices.h"

// Where a name row keeps the hover's memory lines; clear of the roles the rows keep for the scans.
constexpr int MemoryRole = Qt::UserRole + 20;

// The hover's lines: first seen, last seen before this scan, earlier addresses and names.
QString MemoryLines(const known::Memory& memory);

// A time the memory keeps ("2026-03-14T11:00:00") as the user reads it: "14/03/2026 11:00".
QString ShownTime(const std::string& when);
