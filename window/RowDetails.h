// What hovering over a result row tells: the row's name, address and MAC, who made the network card and which
// service gave the name, in Spanish.
#pragma once

#include <QString>

#include "platform/NameSource.h"

class CardMakers;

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

// The longest maker line value, in UTF-16 units; a longer maker is cut and ends in "…". The longest names in the
// registry have about 110 characters.
constexpr qsizetype MaxMakerText = 120;

// The maker line's value for a MAC text ("00-1A-2B-3C-4D-5E" or with ":"), or empty when there is nothing to say.
// A maker's name shows only visible characters, as a machine name does.
QString CardMakerText(const QString& macText, const CardMakers* makers);

// How the user is told where a name came from.
QString NameSourceText(platform::NameSource source);
