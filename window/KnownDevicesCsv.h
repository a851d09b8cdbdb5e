// "Exportar…" of the known-devices window: the rows shown, in the spreadsheet file the scans without a window write.
#pragma once

#include <vector>

#include <QByteArray>

class KnownDevicesModel;

// The file's bytes for the model's rows, in the order given, each cell as the table shows it. What a scan's file
// tells and the memory's listing does not (where a name came from, new or known) is left empty; whether the device
// answered the echo is its presence in the network's last scan, empty when it was not there.
QByteArray KnownDevicesCsv(const KnownDevicesModel& model, const std::vector<int>& rows);
