// One host a scan found, as both drivers take it.
#pragma once

#include <QString>

#include "platform/NameSource.h"

namespace scan {

struct FoundHost {
    QString Name;  // as the window lists it: "Router/AP" for a swept host no service named (Source None)
    platform::NameSource Source = platform::NameSource::None;
    QString Address;  // dotted
    QString Mac;      // the MAC text ("00-1A-2B-3C-4D-5E"); empty when none was found
    bool Echo = true;  // false: it never answered the echo, but the neighbour table holds its MAC
};

}  // namespace scan
