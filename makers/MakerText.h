// What a row tells of its network card's maker, from the MAC address and the IEEE registry.
#pragma once

#include <QString>

class CardMakers;

// The longest maker text, in UTF-16 units; a longer maker is cut and ends in "…". The longest names in the
// registry have about 110 characters.
constexpr qsizetype MaxMakerText = 120;

// The maker of the card a MAC text names ("00-1A-2B-3C-4D-5E" or with ":"), or empty when there is nothing to say;
// makers is null when the registry files are not installed. A maker's name shows only visible characters, as a
// machine name does.
QString CardMakerText(const QString& macText, const CardMakers* makers);

// Whether a MAC text names a card's own, locally administered address: the private address a phone or laptop picks
// at random for each network (and changes), which no registry names. False for a group address and for no MAC.
bool IsPrivateMac(const QString& macText);
