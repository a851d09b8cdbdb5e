// What hovering over a result row tells: the row's name, address and MAC, who made the network card and which
// service gave the name, in Spanish.
#pragma once

#include <QString>

#include "makers/MakerText.h"
#include "outputs/NameSourceText.h"
#include "platform/NameSource.h"

struct RowFacts {
    QString Name;
    QString Address;
    QString Mac;  // the MAC column's text, possibly empty
    platform::NameSource Source = platform::NameSource::None;
};

// makers is null when the registry files are not installed; then no maker line is given.
QString RowDetails(const RowFacts& row, const CardMakers* makers);
