// The report's text, byte for byte, and the date line in several locales.
#include <gtest/gtest.h>

#include "outputs/Maker.h"
#include "outputs/ReportText.h"

namespace {

const QDateTime Written(QDate(2026, 3, 14), QTime(10, 0, 5));
// The C locale fixes the date line whatever the system locale is, so Footer() can spell it out.
const QLocale Plain(QLocale::C);

QString Footer()
{
    // The closing block is a line holding one space, a blank line, the date line, then the maker
    // line.
    return QStringLiteral(" \r\n\r\n14 Mar 2026 10:00:05\r\nQuessel  ~  ") + maker::WebAddress + QStringLiteral("\r\n");
}

TEST(ReportText, FourLinesAHostInRowOrderThenTheClosingLines)
{
    const struct {
        const char* What;
        QStringList Names, Ips, Macs;
        QString Hosts;
    } cases[] = {
        {"one host", {"OFICINA-1"}, {"192.168.1.10"}, {"00-0C-29-3A-5B-7C"},
         QStringLiteral("PcName:  OFICINA-1\r\n"
                        "PcIp  :  192.168.1.10\r\n"
                        "PcMac :  00-0C-29-3A-5B-7C\r\n"
                        "\r\n")},
        {"two hosts", {"OFICINA-1", "ALMACEN"}, {"192.168.1.10", "192.168.1.20"},
         {"00-0C-29-3A-5B-7C", "00-1A-2B-3C-4D-5E"},
         QStringLiteral("PcName:  OFICINA-1\r\n"
                        "PcIp  :  192.168.1.10\r\n"
                        "PcMac :  00-0C-29-3A-5B-7C\r\n"
                        "\r\n"
                        "PcName:  ALMACEN\r\n"
                        "PcIp  :  192.168.1.20\r\n"
                        "PcMac :  00-1A-2B-3C-4D-5E\r\n"
                        "\r\n")},
        {"an empty MAC keeps its label and blank", {"IMPRESORA"}, {"192.168.1.30"}, {""},
         QStringLiteral("PcName:  IMPRESORA\r\n"
                        "PcIp  :  192.168.1.30\r\n"
                        "PcMac :  \r\n"
                        "\r\n")},
    };
    // The hosts come first, in row order, and the closing block follows them unchanged for every
    // case.
    for (const auto& c : cases)
        EXPECT_EQ(ReportText(c.Names, c.Ips, c.Macs, Written, Plain), c.Hosts + Footer()) << c.What;
}

TEST(ReportText, RowsFollowTheNameListAndMissingRowsReadEmpty)
{
    // There are two names, one IP and no MACs. The host count follows the names, and each missing
    // IP or MAC prints its label with nothing after it. The trailing " \r\n" shows the closing
    // block starts right after the second host.
    const QString text = ReportText({"A", "B"}, {"10.0.0.1"}, {}, Written, Plain);
    EXPECT_TRUE(text.startsWith(QStringLiteral("PcName:  A\r\nPcIp  :  10.0.0.1\r\nPcMac :  \r\n\r\n"
                                               "PcName:  B\r\nPcIp  :  \r\nPcMac :  \r\n\r\n \r\n")));
}

TEST(ReportDateTime, ShortDateThenTimeWithSecondsAndNoZone)
{
    // Each locale's own short date and time format is used, with seconds and no zone. en_US also
    // adds its AM marker.
    const std::pair<QLocale, const char*> cases[] = {
        {QLocale(QLocale::C), "14 Mar 2026 10:00:05"},
        {QLocale(QStringLiteral("en_US")), "3/14/26 10:00:05 AM"},
        {QLocale(QStringLiteral("es_ES")), "14/3/26 10:00:05"},
        {QLocale(QStringLiteral("de_DE")), "14.03.26 10:00:05"},
    };
    for (const auto& [locale, text] : cases)
        EXPECT_EQ(ReportDateTime(Written, locale), QString::fromUtf8(text)) << locale.name().toStdString();
}

// At exactly midnight the time part is dropped. One second later it reappears as 00:00:01.
TEST(ReportDateTime, MidnightGivesTheDateAlone)
{
    const QDateTime midnight(QDate(2026, 3, 14), QTime(0, 0));
    EXPECT_EQ(ReportDateTime(midnight, Plain), QStringLiteral("14 Mar 2026"));
    EXPECT_EQ(ReportDateTime(midnight.addSecs(1), Plain), QStringLiteral("14 Mar 2026 00:00:01"));
}

}  // namespace
