/*
 * Builds the bytes of a spreadsheet file from rows of the known-devices table. The header is the
 * scans' file header with "Escaneos" appended. Each given model row becomes one line: its texts
 * are read through the model's Text, so they match what the table shows. Presence, the two times,
 * the private-MAC flag and the scan count are taken from the device record.
 */
#include "window/KnownDevicesCsv.h"

#include "outputs/CsvText.h"
#include "window/KnownDevicesModel.h"

namespace {

// "Contestó al eco" for a device the network's last scan did not find.
const QString NotScanned = QStringLiteral("no escaneado");

}  // namespace

QByteArray KnownDevicesCsv(const KnownDevicesModel& model, const std::vector<int>& rows)
{
    // The header gains one column here, so every data line below must also gain exactly one cell,
    // the scan count, to stay aligned.
    std::vector<std::vector<QString>> out{outputs::CsvHeader()};
    out.front().push_back(QStringLiteral("Escaneos"));
    out.reserve(rows.size() + 1);
    for (const int row : rows) {
        const auto cell = [&](int column) { return model.Text(row, column); };
        outputs::DeviceRow device;
        device.Name = cell(KnownDevicesModel::Name);
        device.Address = cell(KnownDevicesModel::Address);
        device.Mac = cell(KnownDevicesModel::Mac);
        device.Maker = cell(KnownDevicesModel::Maker);
        // The scans' file has only yes and no for the echo, so a device not found in the last scan
        // gets this file's own text.
        switch (model.Device(row).InLastScan) {
        case known::Presence::Echo: device.Echo = outputs::EchoYes; break;
        case known::Presence::NoEcho: device.Echo = outputs::EchoNo; break;
        case known::Presence::Absent: device.Echo = NotScanned; break;
        }
        // The memory's own times, written as the scans' spreadsheet writes its times.
        device.FirstSeen = QString::fromStdString(model.Device(row).FirstSeen);
        device.LastSeen = QString::fromStdString(model.Device(row).LastSeen);
        device.OwnName = cell(KnownDevicesModel::OwnName);
        // A device with no MAC leaves the private-MAC cell as the row's default; one with a MAC
        // gets yes or no from whether the table's Privada column shows anything.
        if (!model.Device(row).Mac.empty())
            device.PrivateMac = cell(KnownDevicesModel::PrivateMac).isEmpty() ? outputs::EchoNo : outputs::EchoYes;
        std::vector<QString> cells = outputs::CsvCells(device);
        cells.push_back(QString::number(model.Device(row).Scans));
        out.push_back(std::move(cells));
    }
    return outputs::CsvTable(out);
}
