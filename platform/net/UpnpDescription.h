// What a UPnP device description says of the device: read under hard bounds, every field untrusted display text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// Largest description read: a root device's fields come in the first few hundred bytes; a device with many
// services writes a few KiB.
constexpr std::size_t MaxDescriptionBytes = 16 * 1024;
// Longest field kept, in UTF-16 units: UPnP caps friendlyName and manufacturer at 64 characters, modelName at 32.
constexpr std::size_t MaxDescriptionField = 64;

struct UpnpDevice {
    std::u16string FriendlyName;
    std::u16string Manufacturer;
    std::u16string ModelName;
    std::u16string DeviceType;  // "urn:schemas-upnp-org:device:MediaRenderer:1"
};

// The root device of a description (root/device in the UPnP device namespace). nullopt for anything longer than
// MaxDescriptionBytes, malformed XML, any DTD (so no entity is ever declared or expanded), or another document.
// Longer fields are cut to MaxDescriptionField.
std::optional<UpnpDevice> ParseDescription(std::string_view body);

// The name a device gives itself: its friendlyName, else its maker and model, else nothing.
std::u16string DeviceName(const UpnpDevice& device);

}  // namespace platform::net
