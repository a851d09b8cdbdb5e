// Hardware (MAC) address lookup through the platform's neighbour table, and its text form.
#include "probes/modMac.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "platform/net/InetAddr.h"

namespace modMac {

namespace {

constexpr std::uint32_t MacRoom = 6;

// Always two digits, so every address text has the same width.
QString HexPair(std::uint8_t value)
{
    return (QStringLiteral("00") + QString::number(value, 16).toUpper()).right(2);
}

}  // namespace

std::int32_t ParseAddress(const QString& address)
{
    return static_cast<std::int32_t>(platform::net::InetAddr(address.toUtf8().toStdString()));
}

bool LookupMacAddress(platform::Platform& os, const QString& address, QString& macText, const QString& delimiter)
{
    const std::int32_t value = ParseAddress(address);
    if (value == 0)
        return false;

    std::array<std::uint8_t, 8> buffer{};
    std::uint32_t length = MacRoom;
    if (os.SendArp(static_cast<std::uint32_t>(value), buffer, length) != platform::ArpNoError)
        return false;
    std::uint32_t firstWord = 0;
    std::memcpy(&firstWord, buffer.data(), sizeof firstWord);
    if (firstWord == 0 || length == 0)
        return false;

    // A length beyond the buffer would read past it; what the buffer holds is all there is.
    const std::size_t count = std::min<std::size_t>(length, buffer.size());
    macText = FormatMacAddress(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + count), delimiter);
    return true;
}

QString FormatMacAddress(const std::optional<std::vector<std::uint8_t>>& bytes, const QString& delimiter)
{
    // A sequence without elements has no bounds to test; that is the one failure the caller sees as text.
    if (!bytes || bytes->empty())
        return QStringLiteral("MAC Error");
    if (bytes->size() != 6)
        return {};
    try {
        QString text;
        for (std::size_t i = 0; i < 5; ++i)
            text += HexPair((*bytes)[i]) + delimiter;
        text += HexPair((*bytes)[5]);
        return text;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("MAC Error");
    }
}

}  // namespace modMac
