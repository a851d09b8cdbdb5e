// The element tree reader is WS-Discovery's: the same refusals and bounds serve any XML a neighbour sends.
#include "platform/net/UpnpDescription.h"

#include "platform/net/SoapXml.h"

namespace platform::net {

namespace {

const QString DeviceNamespace = QStringLiteral("urn:schemas-upnp-org:device-1-0");

std::u16string Field(const XmlElement& device, const char* name)
{
    const XmlElement* field = device.Child(DeviceNamespace, QString::fromLatin1(name));
    if (!field)
        return {};
    // A field of blanks says nothing: the maker and model then stand for a missing friendlyName.
    QString text = field->Text.trimmed();
    if (static_cast<std::size_t>(text.size()) > MaxDescriptionField) {
        text.truncate(static_cast<qsizetype>(MaxDescriptionField));
        // A pair cut in two would leave half a character.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text.toStdU16String();
}

}  // namespace

std::optional<UpnpDevice> ParseDescription(std::string_view body)
{
    if (body.size() > MaxDescriptionBytes)
        return std::nullopt;
    const auto root = ParseSoap(body);
    if (!root || root->Namespace != DeviceNamespace || root->Name != QStringLiteral("root"))
        return std::nullopt;
    const XmlElement* device = root->Child(DeviceNamespace, QStringLiteral("device"));
    if (!device)
        return std::nullopt;
    return UpnpDevice{Field(*device, "friendlyName"), Field(*device, "manufacturer"), Field(*device, "modelName"),
                      Field(*device, "deviceType")};
}

std::u16string DeviceName(const UpnpDevice& device)
{
    if (!device.FriendlyName.empty())
        return device.FriendlyName;
    if (device.Manufacturer.empty() || device.ModelName.empty())
        return device.Manufacturer + device.ModelName;
    return device.Manufacturer + u' ' + device.ModelName;
}

}  // namespace platform::net
