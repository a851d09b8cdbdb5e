#include "window/KnownDevicesCsv.h"

#include "outputs/CsvText.h"
#include "window/KnownDevicesModel.h"

QByteArray KnownDevicesCsv(const KnownDevicesModel& model, const std::vector<int>& rows)
{
    std::vector<outputs::DeviceRow> out;
    out.reserve(rows.size());
    for (const int row : rows) {
        const auto cell = [&](int column) { return model.Text(row, column); };
        outputs::DeviceRow device;
        device.Name = cell(KnownDevicesModel::Name);
        device.Address = cell(KnownDevicesModel::Address);
        device.Mac = cell(KnownDevicesModel::Mac);
        device.Maker = cell(KnownDevicesModel::Maker);
        switch (model.Device(row).InLastScan) {
        case known::Presence::Echo: device.Echo = outputs::EchoYes; break;
        case known::Presence::NoEcho: device.Echo = outputs::EchoNo; break;
        case known::Presence::Absent: break;
        }
        device.FirstSeen = cell(KnownDevicesModel::FirstSeen);
        device.LastSeen = cell(KnownDevicesModel::LastSeen);
        device.OwnName = cell(KnownDevicesModel::OwnName);
        if (!model.Device(row).Mac.empty())
            device.PrivateMac = cell(KnownDevicesModel::PrivateMac).isEmpty() ? outputs::EchoNo : outputs::EchoYes;
        out.push_back(std::move(device));
    }
    return outputs::CsvBytes(out);
}
