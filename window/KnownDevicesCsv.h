// "Exportar…" of the known-devices window: the rows shown, in the spreadsheet file the scans without a window write.
#pragma once

#include <vector>

#include <QByteArray>

class KnownDevicesModel;

// The file's bytes for the model's rows, in the order given, each cell as the table shows it and the times as the
// scans' file writes them, with one column more: "Escaneos", how many scans of the network found the device. What a
// scan's file tells and the memory's listing does not (where a name came from, new or known) is left empty; whether
// the device answered the echo is its presence in the network's last scan ("sí", "no"), "no escaneado" when that
// scan did not find it.
QByteArray KnownDevicesCsv(const KnownDevicesModel& model, const std::vector<int>& rows);
