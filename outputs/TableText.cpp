// Widths are counted in terminal columns, not in characters: a wide character takes two, a combining mark none.
#include "outputs/TableText.h"

#include <array>

#include <QList>

#include "outputs/TerminalWidth.h"
#include "namerules/VisibleText.h"

namespace outputs {

namespace {

constexpr int Unlimited = 1 << 30;

int Width(const QString& text)
{
    int width = 0;
    for (const uint c : text.toUcs4())
        width += TerminalWidth(c);
    return width;
}

// The text cut to at most columns, its last column an ellipsis when something was left out.
QString Fit(const QString& text, int columns)
{
    if (Width(text) <= columns)
        return text;
    QString out;
    int width = 0;
    for (const uint unit : text.toUcs4()) {
        const char32_t c = unit;
        const int next = TerminalWidth(c);
        if (width + next > columns - 1)
            break;
        width += next;
        out += QString::fromUcs4(&c, 1);
    }
    return out + QChar(0x2026);
}

}  // namespace

QString TableText(const std::vector<DeviceRow>& rows)
{
    std::vector<std::vector<QString>> lines;
    lines.push_back({QStringLiteral("Nombre"), QStringLiteral("Dirección IP"), QStringLiteral("MAC"),
                     QStringLiteral("Eco"), QStringLiteral("Fabricante"), QStringLiteral("Estado")});
    for (const DeviceRow& row : rows) {
        // The user's own name beside the network's, as the known-devices window shows both.
        const QString name = row.OwnName.isEmpty() ? row.Name
                             : row.Name.isEmpty()  ? QStringLiteral("«") + row.OwnName + QStringLiteral("»")
                                                   : row.Name + QStringLiteral(" «") + row.OwnName + QStringLiteral("»");
        // A private MAC says so beside it: the device may come back under another one.
        const QString mac = row.PrivateMac == EchoYes ? row.Mac + QStringLiteral(" (privada)") : row.Mac;
        lines.push_back({name, row.Address, mac, row.Echo, row.Maker, row.State});
    }
    return ColumnsText(lines, {NameColumns, 0, 0, 0, MakerColumns, 0});
}

QString ColumnsText(const std::vector<std::vector<QString>>& given, const std::vector<int>& limits)
{
    const std::size_t columns = limits.size();
    std::vector<std::vector<QString>> lines = given;
    std::vector<int> widths(columns, 0);
    for (std::vector<QString>& line : lines) {
        line.resize(columns);
        for (std::size_t i = 0; i < columns; ++i) {
            line[i] = Fit(namerules::VisibleText(line[i]), limits[i] > 0 ? limits[i] : Unlimited);
            widths[i] = std::max(widths[i], Width(line[i]));
        }
    }

    QString text;
    for (const std::vector<QString>& line : lines) {
        QString out;
        for (std::size_t i = 0; i < columns; ++i) {
            out += line[i];
            if (i + 1 < columns)
                out += QString(widths[i] - Width(line[i]) + 2, QLatin1Char(' '));
        }
        // The last column's padding would only trail.
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        text += out + QLatin1Char('\n');
    }
    return text;
}

}  // namespace outputs
