// What one scan found, as the JSON document holds it: the network it walked, how and when, the devices and what
// changed since the network's previous scan.
#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "outputs/DeviceRow.h"

namespace outputs {

struct NetworkFacts {
    QString Subnet;   // "192.168.1.0/24"
    QString Gateway;  // the gateway's MAC, else its address, else empty
    QString Adapter;  // as the user knows it ("Ethernet", "Wi-Fi wlan0")
};

inline const QString ModeSweep = QStringLiteral("recorrido");
inline const QString ModeNeighbourhood = QStringLiteral("vecindario");

inline const QString ChangeNew = QStringLiteral("nuevo");
inline const QString ChangeReturned = QStringLiteral("vuelve");
inline const QString ChangeAbsent = QStringLiteral("ausente");
inline const QString ChangeAddress = QStringLiteral("cambia de dirección");
inline const QString ChangeName = QStringLiteral("cambia de nombre");

struct ChangeRow {
    QString Kind;  // one of the Change texts above
    QString Mac;
    QString Address;
    QString Name;
    QString OwnName;
    QString Before;  // the earlier address or name, for a change of either
    QString LastSeen{};     // ausente, vuelve: when it was last seen before this scan (ISO 8601); empty: not known
    qint64 AwaySeconds = -1;  // vuelve: from then to this scan's start; -1: not known
    // nuevo, at a private MAC: the known private-MAC device, not in this scan, that went by the same name; empty: none.
    QString SameAsMac{};
    QString SameAsName{};
    QString SameAsLastSeen{};
};

struct ChangeList {
    QString Since;  // when the previous scan of this network in this mode ran; empty: none, so nothing to compare
    std::vector<ChangeRow> List;
};

struct ScanDocument {
    NetworkFacts Network;
    QString Mode;  // ModeSweep or ModeNeighbourhood
    QDateTime Started;
    QDateTime Ended;
    bool Stopped = false;  // stopped before its end (Ctrl-C)
    std::vector<DeviceRow> Rows;
    std::optional<ChangeList> Changes;  // nullopt when the memory was left out or could not be read
};

}  // namespace outputs
