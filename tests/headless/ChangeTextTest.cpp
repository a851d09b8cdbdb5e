// The change summary under the table: counts in Spanish with their plurals, one line per change, and the first scan.
#include <gtest/gtest.h>

#include "headless/ChangeText.h"

namespace {

using outputs::ChangeRow;

TEST(ChangeText, CountsEveryKindInOneOrderThenEachChange)
{
    // Each case pairs a change list with its exact expected text, trailing newline included. A
    // counted word takes its plural from its count: 1 nuevo but 2 nuevos, 1 vuelve but 5 vuelven.
    const struct {
        const char* What;
        // The earlier scan's time comes first, then the rows. In each row the sixth field is the
        // earlier address or earlier name, shown after «antes». Later fields, where given, add a
        // last-seen time, the seconds away, and an earlier device with the same name and its
        // last-seen time.
        outputs::ChangeList Changes;
        // In the last case the time away is cut down, not rounded: 30 s reads as less than a
        // minute, 47*60+59 s as 47 min, and 3*86400+3600 s as 3 días 1 h. A value of -1, or an
        // empty last-seen time, adds no parenthesis at all.
        QString Text;
    } cases[] = {
        {"first scan of the network in this mode", {"", {}},
         "Primera búsqueda en esta red de este modo: todavía no hay con qué comparar.\n"},
        {"nothing changed", {"2026-12-13T08:00:00", {}}, "Sin cambios desde el 13/12/2026 08:00.\n"},
        {"one of a kind, then several",
         {"2026-12-13T08:00:00",
          {{outputs::ChangeAbsent, "", "10.0.0.77", "camara", "", ""},
           {outputs::ChangeNew, "AA-BB-CC-00-11-22", "10.0.0.64", "tablet", "", ""},
           {outputs::ChangeAddress, "AA-BB-CC-00-11-33", "10.0.0.42", "portatil", "Portátil de Ana", "10.0.0.40"},
           {outputs::ChangeAbsent, "00-11-22-33-44-55", "10.0.0.90", "", "", ""}}},
         "Cambios desde el 13/12/2026 08:00: 1 nuevo, 2 ausentes, 1 cambia de dirección\n"
         "  nuevo: tablet 10.0.0.64 AA-BB-CC-00-11-22\n"
         "  ausente: camara 10.0.0.77\n"
         "  ausente: 10.0.0.90 00-11-22-33-44-55\n"
         "  cambia de dirección: portatil «Portátil de Ana» 10.0.0.42 AA-BB-CC-00-11-33 (antes 10.0.0.40)\n"},
        {"plurals of every kind",
         {"2026-01-02T23:59:00",
          {{outputs::ChangeReturned, "", "1.1.1.1", "", "", ""},
           {outputs::ChangeReturned, "", "1.1.1.2", "", "", ""},
           {outputs::ChangeName, "", "1.1.1.3", "nuevo-nombre", "", "viejo"},
           {outputs::ChangeName, "", "1.1.1.4", "b", "", "a"},
           {outputs::ChangeNew, "", "1.1.1.5", "", "", ""},
           {outputs::ChangeNew, "", "1.1.1.6", "", "", ""},
           {outputs::ChangeAddress, "", "1.1.1.7", "", "", "1.1.1.9"},
           {outputs::ChangeAddress, "", "1.1.1.8", "", "", "1.1.1.10"}}},
         "Cambios desde el 02/01/2026 23:59: 2 nuevos, 2 vuelven, 2 cambian de dirección, 2 cambian de nombre\n"
         "  nuevo: 1.1.1.5\n"
         "  nuevo: 1.1.1.6\n"
         "  vuelve: 1.1.1.1\n"
         "  vuelve: 1.1.1.2\n"
         "  cambia de dirección: 1.1.1.7 (antes 1.1.1.9)\n"
         "  cambia de dirección: 1.1.1.8 (antes 1.1.1.10)\n"
         "  cambia de nombre: nuevo-nombre 1.1.1.3 (antes «viejo»)\n"
         "  cambia de nombre: b 1.1.1.4 (antes «a»)\n"},
        {"a private newcomer named like a known private device",
         {"2026-12-13T08:00:00",
          {{outputs::ChangeNew, "DA-A1-19-00-00-01", "10.0.0.50", "iPhone-de-Ana", "", "", "", -1,
            "6E-10-20-30-40-50", "iPhone-de-Ana", "2026-12-12T19:05:00"}}},
         "Cambios desde el 13/12/2026 08:00: 1 nuevo\n"
         "  nuevo: iPhone-de-Ana 10.0.0.50 DA-A1-19-00-00-01 (dirección privada; mismo nombre que «iPhone-de-Ana», "
         "vista por última vez el 12/12/2026 19:05)\n"},
        {"since when a device is gone, how long one was away",
         {"2026-12-13T08:00:00",
          {{outputs::ChangeAbsent, "", "10.0.0.77", "camara", "", "", "2026-12-13T07:31:00"},
           {outputs::ChangeAbsent, "", "10.0.0.78", "", "", "", ""},
           {outputs::ChangeReturned, "", "10.0.0.20", "movil", "", "", "2026-12-13T07:00:00", 30},
           {outputs::ChangeReturned, "", "10.0.0.21", "", "", "", "2026-12-13T07:00:00", 47 * 60 + 59},
           {outputs::ChangeReturned, "", "10.0.0.22", "", "", "", "2026-12-13T07:00:00", 2 * 3600 + 5 * 60},
           {outputs::ChangeReturned, "", "10.0.0.23", "", "", "", "2026-12-10T07:00:00", 3 * 86400 + 3600},
           {outputs::ChangeReturned, "", "10.0.0.24", "", "", "", "", -1}}},
         "Cambios desde el 13/12/2026 08:00: 5 vuelven, 2 ausentes\n"
         "  vuelve: movil 10.0.0.20 (fuera menos de un minuto)\n"
         "  vuelve: 10.0.0.21 (fuera 47 min)\n"
         "  vuelve: 10.0.0.22 (fuera 2 h 5 min)\n"
         "  vuelve: 10.0.0.23 (fuera 3 días 1 h)\n"
         "  vuelve: 10.0.0.24\n"
         "  ausente: camara 10.0.0.77 (visto por última vez el 13/12/2026 07:31)\n"
         "  ausente: 10.0.0.78\n"},
    };
    // Comparing std::string makes gtest print both texts in full on a mismatch, and What names the
    // case that failed.
    for (const auto& c : cases)
        EXPECT_EQ(headless::ChangeText(c.Changes).toStdString(), c.Text.toStdString()) << c.What;
}

// Names, own names and earlier names came from the network or the memory: none steers the terminal.
TEST(ChangeText, NamesShowByTheWindowsRule)
{
    // The escape, the carriage return and the right-to-left override each become U+FFFD, while the
    // printable [2J between them is kept, as the expected line shows.
    const QString hostile = QString::fromUtf16(u"\u001b[2J\r\u202E");
    // The same string fills the name, the own name and the earlier name, so one line checks all
    // three places.
    const QString text = headless::ChangeText(
        {"2026-12-13T08:00:00", {{outputs::ChangeName, "", "10.0.0.3", hostile, hostile, hostile}}});
    // section(u'\n', 1, 1) takes the second line, the single change, skipping the header with its
    // count.
    EXPECT_EQ(text.section(u'\n', 1, 1).toStdString(),
              QString::fromUtf16(u"  cambia de nombre: \uFFFD[2J\uFFFD\uFFFD «\uFFFD[2J\uFFFD\uFFFD» 10.0.0.3 "
                                 u"(antes «\uFFFD[2J\uFFFD\uFFFD»)")
                  .toStdString());
}

}  // namespace
