// The progress line: on a terminal one line written over itself, nothing at all elsewhere.
#include <gtest/gtest.h>

#include "headless/Progress.h"
#include "platform/fake/FakeConsole.h"

namespace {

TEST(Progress, OneLineOverItselfOnATerminalAndNothingElsewhere)
{
    for (const bool terminal : {true, false}) {
        platform::FakeConsole console;
        console.Terminal = terminal;
        headless::Progress progress(console);
        progress.Show("198.18.0.100", 100, 255, 12, 65'400);
        progress.Show("198.18.0.9", 9, 255, 1, 999);
        progress.Clear();
        // The second line is six characters shorter than the first: six blanks cover what is left of it.
        const QString expected = QStringLiteral("\r198.18.0.100 (100 de 255) · 12 equipos · 1:05") +
                                 QStringLiteral("\r198.18.0.9 (9 de 255) · 1 equipo · 0:00") + QString(6, u' ') +
                                 QLatin1Char('\r') + QString(39, u' ') + QLatin1Char('\r');
        EXPECT_EQ(console.Error.toStdString(), terminal ? expected.toStdString() : std::string()) << terminal;
        EXPECT_TRUE(console.Output.isEmpty());
    }
}

// A name being looked up comes from the network: it cannot move the cursor, and a long one is cut.
TEST(Progress, NamesShowByTheWindowsRuleAndAreCut)
{
    EXPECT_EQ(headless::ProgressLine(QString::fromUtf16(u"pc\r\u001b[1A"), 1, 3, 0, 0).toStdString(),
              QString::fromUtf16(u"pc\uFFFD\uFFFD[1A (1 de 3) · 0 equipos · 0:00").toStdString());
    EXPECT_EQ(headless::ProgressLine(QString(50, u'n'), 2, 3, 0, 0).toStdString(),
              (QString(39, u'n') + QChar(0x2026) + QStringLiteral(" (2 de 3) · 0 equipos · 0:00")).toStdString());
}

}  // namespace
