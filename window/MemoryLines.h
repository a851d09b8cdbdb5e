// What the window shows of the memory of known devices on a row's hover: the device's past.
#pragma once

#include <QString>

#include "known/KnownDevices.h"

// Where a name row keeps the hover's memory lines; clear of the roles the rows keep for the scans.
constexpr int MemoryRole = Qt::UserRole + 20;

// The hover's lines: first seen, last seen before this scan, earlier addresses and names.
QString MemoryLines(const known::Memory& memory);
