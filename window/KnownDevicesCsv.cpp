#include "window/KnownDevicesCsv.h"

#include "window/KnownDevicesModel.h"

// Until the scans without a window bring their CSV writer, nothing is written.
QByteArray KnownDevicesCsv(const KnownDevicesModel&, const std::vector<int>&)
{
    return {};
}
