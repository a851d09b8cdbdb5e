// One device as the spreadsheet file, the JSON document and the terminal table list it. Every cell is a text and any
// may be empty, so a list of devices from anywhere (a scan, the memory of known devices) fills it alike.
#pragma once

#include <QString>

namespace outputs {

struct DeviceRow {
    QString Name;
    QString Address;
    QString Mac;
    QString Maker;       // the network card's maker, as a row's hover names it
    QString NameSource;  // which service gave the name, as a row's hover says it
    QString Echo;        // EchoYes or EchoNo; empty when not known
    QString State;       // StateNew, StateKnown or StateReturned; empty without the memory
    QString FirstSeen;
    QString LastSeen;
    QString OwnName;     // the name the user gave the device
    QString PrivateMac{};  // EchoYes when the MAC is a private (locally administered) one, else EchoNo; empty: no MAC
};

inline const QString EchoYes = QStringLiteral("sí");
inline const QString EchoNo = QStringLiteral("no");

inline const QString StateNew = QStringLiteral("nuevo");        // never seen on this network before
inline const QString StateKnown = QStringLiteral("conocido");
inline const QString StateReturned = QStringLiteral("vuelve");  // known, not in the network's previous scan

}  // namespace outputs
