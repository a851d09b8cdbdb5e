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

// The longest name or address a hover line shows, in UTF-16 units; a longer one is cut and ends in "…". A DNS name
// has at most 253 characters: whatever a row or the memory holds, the hover stays a few short lines.
constexpr qsizetype MaxHoverName = 255;
QString ShortForHover(const QString& text);
