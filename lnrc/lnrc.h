// Process-wide scan state, the pause that keeps the window alive during a scan, and small text and file helpers.
#pragma once

#include <cstdint>

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/Platform.h"

namespace lnrc {

inline QDateTime ScanStarted;  // null until the first press
inline QDateTime ScanEnded;
inline bool StopRequested = false;
// Set when the window is closing, so a pause in progress returns at once instead of waiting it out.
inline bool Closing = false;

// Waits at least ms milliseconds while the window's events are handled.
void Pause(platform::Platform& os, double ms);

// 1-based position of the last occurrence of find in text at or before start (-1: anywhere), or 0.
std::int32_t FindLast(const QString& text, const QString& find, std::int32_t start, std::int32_t compareMode);

// True when the file's length can be read.
bool FileExists(const QVariant& path);
// True unless a delete was tried and failed.
bool DeleteIfPresent(const QVariant& path);

}  // namespace lnrc
