// Widths are counted in terminal columns, not in characters: a wide character takes two, a combining mark none.
#include "outputs/TableText.h"

#include <array>

#include <QList>

#include "outputs/TerminalWidth.h"
#include "namerules/VisibleText.h"

namespace outputs {

namespace {

constexpr std::size_t Columns = 5;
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

using Line = std::array<QString, Columns>;

}  // namespace

QString TableText(const std::vector<DeviceRow>& rows)
{
    const std::array<int, Columns> limits{NameColumns, Unlimited, Unlimited, MakerColumns, Unlimited};
    std::vector<Line> lines;
    lines.push_back({QStringLiteral("Nombre"), QStringLiteral("Dirección IP"), QStringLiteral("MAC"),
                     QStringLiteral("Fabricante"), QStringLiteral("Estado")});
    // A private MAC says so beside it: the device may come back under another one.
    for (const DeviceRow& row : rows)
        lines.push_back({row.Name, row.Address,
                         row.PrivateMac == EchoYes ? row.Mac + QStringLiteral(" (privada)") : row.Mac, row.Maker,
                         row.State});

    std::array<int, Columns> widths{};
    for (Line& line : lines)
        for (std::size_t i = 0; i < Columns; ++i) {
            line[i] = Fit(namerules::VisibleText(line[i]), limits[i]);
            widths[i] = std::max(widths[i], Width(line[i]));
        }

    QString text;
    for (const Line& line : lines) {
        QString out;
        for (std::size_t i = 0; i < Columns; ++i) {
            out += line[i];
            if (i + 1 < Columns)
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
