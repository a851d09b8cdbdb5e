// A group or locally administered address names no maker; the registry names the rest.
#include "makers/MakerText.h"

#include <array>
#include <optional>

#include <QRegularExpression>
#include <QStringList>

#include "makers/CardMakers.h"
#include "namerules/ShortName.h"
#include "namerules/VisibleName.h"

namespace {

std::optional<std::array<std::uint8_t, 6>> MacBytes(const QString& text)
{
    // Made once: the known-devices window asks this of thousands of rows.
    static const QRegularExpression separator(QStringLiteral("[-:]"));
    const QStringList parts = text.trimmed().split(separator);
    if (parts.size() != 6)
        return std::nullopt;
    std::array<std::uint8_t, 6> bytes{};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const uint value = parts[i].toUInt(&ok, 16);
        if (!ok || parts[i].size() != 2)
            return std::nullopt;
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
    }
    return bytes;
}

}  // namespace

QString CardMakerText(const QString& macText, const CardMakers* makers)
{
    const auto mac = MacBytes(macText);
    if (!mac)
        return {};
    // A group address is what a frame is sent to, never what a card answers from: no maker to name.
    if ((*mac)[0] & 0x01)
        return QStringLiteral("ninguno: es una dirección de grupo (multicast), no la de una tarjeta");
    // Phones and laptops pick such an address at random for each network; the few old registry blocks that
    // carry this bit say nothing about them.
    if ((*mac)[0] & 0x02)
        return QStringLiteral("ninguno: MAC administrada localmente (los teléfonos y portátiles la eligen al azar "
                              "para cada red)");
    if (!makers)
        return {};
    const std::string_view maker = makers->MakerOf(*mac);
    if (maker.empty())
        return QStringLiteral("desconocido");
    if (maker == "Private")
        return QStringLiteral("privado (el registro no publica su nombre)");
    // The registry file is read as it is found: a line break or a direction override in it must not forge a line
    // of the hover text, nor a runaway field fill the screen.
    return QString::fromStdU16String(
        namerules::ShortName(namerules::VisibleName16(maker), static_cast<std::size_t>(MaxMakerText)));
}


bool IsPrivateMac(const QString& macText)
{
    const auto mac = MacBytes(macText);
    return mac && ((*mac)[0] & 0x03) == 0x02;
}
