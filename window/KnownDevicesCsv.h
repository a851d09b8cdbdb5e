// "Exportar…" of the known-devices window: the rows shown, in the CSV the scans without a window write.
#pragma once

#include <vector>

#include <QByteArray>

class KnownDevicesModel;

// The file's bytes for the model's rows, in the order given.
QByteArray KnownDevicesCsv(const KnownDevicesModel& model, const std::vector<int>& rows);
