// A device's own name: the user's text for it, kept by its MAC in the memory of known devices. Only the hover, the
// known-devices window and the outputs of scans without a window show it; the lists and the report keep the names
// the network gave.
#pragma once

#include <Qt>
#include <QString>

// Where a name row keeps its device's own name; clear of the roles the rows keep for the scans and the memory.
constexpr int OwnNameRole = Qt::UserRole + 21;

// The longest own name, in UTF-16 units: a line of the hover, well inside what the memory keeps of a text.
constexpr qsizetype MaxOwnName = 64;

// What is kept of a typed own name: one line, its blanks (line breaks and tabs too) each run made one space, none at
// either end, cut at MaxOwnName without splitting a character. Empty: the device has no own name.
QString CleanOwnName(const QString& typed);

// The own name as it is shown, by the rule every name follows: what would hide or reorder text shows as "�".
QString ShownOwnName(const QString& ownName);

// The hover's first line for a device with an own name; empty for none.
QString OwnNameLine(const QString& ownName);
