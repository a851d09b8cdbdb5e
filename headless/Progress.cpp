// A carriage return and blanks, not terminal escapes: a Windows console reads them without any mode set.
#include "headless/Progress.h"

#include "namerules/VisibleText.h"

namespace headless {

namespace {

// A name being looked up comes from the network: shown by the window's rule, and never longer than this.
constexpr qsizetype LongestWhere = 40;

QString Shown(const QString& where)
{
    QString text = namerules::VisibleText(where);
    if (text.size() > LongestWhere) {
        qsizetype cut = LongestWhere - 1;
        if (text[cut - 1].isHighSurrogate())
            --cut;
        text = text.left(cut) + QChar(0x2026);
    }
    return text;
}

}  // namespace

QString ProgressLine(const QString& where, int step, int steps, int found, double elapsedMs)
{
    const qint64 seconds = static_cast<qint64>(elapsedMs / 1000);
    return Shown(where) + QStringLiteral(" (") + QString::number(step) + QStringLiteral(" de ") + QString::number(steps) +
           QStringLiteral(") · ") + QString::number(found) +
           (found == 1 ? QStringLiteral(" equipo") : QStringLiteral(" equipos")) +
           QStringLiteral(" · ") + QString::number(seconds / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

Progress::Progress(platform::Console& console)
    : m_console(console), m_shown(console.ErrorIsTerminal())
{
}

void Progress::Show(const QString& where, int step, int steps, int found, double elapsedMs)
{
    if (!m_shown)
        return;
    const QString line = ProgressLine(where, step, steps, found, elapsedMs);
    const qsizetype blanks = std::max<qsizetype>(0, m_width - line.size());
    m_console.WriteError(QLatin1Char('\r') + line + QString(blanks, QLatin1Char(' ')));
    m_width = line.size();
}

void Progress::Clear()
{
    if (!m_shown || m_width == 0)
        return;
    m_console.WriteError(QLatin1Char('\r') + QString(m_width, QLatin1Char(' ')) + QLatin1Char('\r'));
    m_width = 0;
}

}  // namespace headless
