// What the watch tells besides the outputs: a line per change and a summary in the system log whatever the outputs
// (none with --silencio), one desktop notice per scan that found changes (--avisar), the notice's one line, and the
// schedule and change-log commands handed to the console, on the fake platform and console.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "headless/ChangeText.h"
#include "headless/CommandLine.h"
#include "headless/Delivery.h"
#include "known/Remember.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/FakePlatform.h"

namespace {

using headless::FinishedScan;
using platform::NameSource;

// Fills the ChangeRow fields in the order kind, MAC, address, name, own name, before; the last two
// default to empty, so rows that neither rename nor move leave them blank.
outputs::ChangeRow Row(const QString& kind, const QString& mac, const QString& address, const QString& name,
                       const QString& own = {}, const QString& before = {})
{
    return {kind, mac, address, name, own, before};
}

// The line follows a fixed order of kinds, not the order of the rows: the second case gives
// address, name, then returned rows, and the text starts with "vuelve", then "cambia de
// dirección", then "cambia de nombre". In the first case "nuevos" comes before "ausente". A count
// above one takes the plural word, as in "2 nuevos" against "1 ausente".
TEST(NoticeText, OneLineNamingWhatChangedKindByKind)
{
    using namespace outputs;
    // Each case pairs the rows of one scan with the exact line expected. An empty list gives an
    // empty string rather than a line with no kinds.
    const struct {
        std::vector<ChangeRow> Changes;
        QString Text;
    } cases[] = {
        {{}, ""},
        // The own name first, then the name, else the MAC, else the address; the address after a name where the
        // change brings one.
        {{Row(ChangeNew, "02-1A-00-00-00-57", "192.168.1.57", "impresora", "impresora-sala"),
          Row(ChangeNew, "02-1A-2B-3C-4D-5E", "192.168.1.58", ""),
          Row(ChangeAbsent, "00-11-22-33-44-55", "192.168.1.9", "NAS-OFICINA")},
         "2 nuevos: «impresora-sala» 192.168.1.57, 02-1A-2B-3C-4D-5E; 1 ausente: NAS-OFICINA"},
        {{Row(ChangeAddress, "00-11-22-33-44-55", "192.168.1.10", "nas", "", "192.168.1.9"),
          Row(ChangeName, "00-11-22-33-44-56", "192.168.1.11", "nuevo-nombre", "", "viejo"),
          Row(ChangeReturned, "", "192.168.1.40", "")},
         "1 vuelve: 192.168.1.40; 1 cambia de dirección: nas 192.168.1.10; 1 cambia de nombre: nuevo-nombre"},
        // No more than three devices a kind; a name that would break the line shows as the window shows it.
        {{Row(ChangeAbsent, "", "10.0.0.1", "a"), Row(ChangeAbsent, "", "10.0.0.2", "b\nrm"),
          Row(ChangeAbsent, "", "10.0.0.3", "c"), Row(ChangeAbsent, "", "10.0.0.4", "d"),
          Row(ChangeAbsent, "", "10.0.0.5", "e")},
         "5 ausentes: a, b\uFFFDrm, c, y 2 más"},
    };
    // Every case is built with the same scan timestamp, so any difference in the text comes from
    // the rows alone. In the last case five absent rows show three names and then "y 2 más" (5 − 3
    // = 2). The newline inside "b\nrm" comes out as U+FFFD.
    for (const auto& c : cases)
        EXPECT_EQ(headless::NoticeText({"2026-03-14T10:00:00", c.Changes}), c.Text);
}

// Builds a finished one-minute scan of a fixed /24 with two hosts, so every summary counts "2
// equipos". A nullopt for changes is the case the summary reports as having no memory of devices.
FinishedScan Scan(std::optional<outputs::ChangeList> changes)
{
    FinishedScan scan;
    scan.Network = {"198.18.0.0/24", "02-00-00-00-00-01", "Ethernet"};
    scan.Started = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0));
    scan.Ended = QDateTime(QDate(2026, 3, 14), QTime(10, 1, 0));
    scan.Hosts = {{"Router/AP", NameSource::None, "198.18.0.1", "02-00-00-00-00-01", true},
                  {"impresora", NameSource::Mdns, "198.18.0.23", "02-00-00-00-00-23", true}};
    scan.Changes = std::move(changes);
    return scan;
}

// The list's own timestamp is what the summary prints after "desde el", formatted as
// day/month/year hours:minutes. One row is new and carries the own name "sala"; the other is
// absent.
const outputs::ChangeList TwoChanges{
    "2026-03-14T09:45:00",
    {Row(outputs::ChangeNew, "02-00-00-00-00-23", "198.18.0.23", "impresora", "sala"),
     Row(outputs::ChangeAbsent, "02-00-00-00-00-40", "198.18.0.40", "nas")}};

// Deliver parses the argument list and builds the document from the scan. It then hands both to
// headless::Deliver with the fake platform and console, so each test reads what was logged,
// noticed or printed from os and console afterwards.
class Watch : public ::testing::Test {
protected:
    int Deliver(const QStringList& line, const FinishedScan& scan)
    {
        return headless::Deliver(headless::ParseArguments(line), headless::DocumentOf(scan, nullptr), os, console);
    }

    // Temporary folder for the --salida files. It is removed with the fixture, so no test leaves
    // files behind.
    QTemporaryDir dir;
    platform::FakePlatform os;
    platform::FakeConsole console;
};

// The same three log lines are expected whether or not --salida is given. Only --silencio
// suppresses them.
TEST_F(Watch, EveryChangeAndTheScansSummaryGoToTheLogWhateverTheOutputsAndNoneWithSilencio)
{
    // There is one line per change in list order, then the summary. Its "1 nuevo, 1 ausente"
    // counts the two rows by kind, and its time comes from the list's 09:45 stamp.
    const std::vector<std::string> told{
        "Cambio en 198.18.0.0/24 (recorrido): nuevo: impresora «sala» 198.18.0.23 02-00-00-00-00-23",
        "Cambio en 198.18.0.0/24 (recorrido): ausente: nas 198.18.0.40 02-00-00-00-00-40",
        "Búsqueda en 198.18.0.0/24 (recorrido): 2 equipos; 1 nuevo, 1 ausente desde el 14/03/2026 09:45"};
    EXPECT_EQ(Deliver({"--recorrer"}, Scan(TwoChanges)), 0);
    EXPECT_EQ(os.Noticed, told);
    // Noticed accumulates across Deliver calls on the same fake, so it is cleared before each run
    // that is checked on its own.
    os.Noticed.clear();
    EXPECT_EQ(Deliver({"--recorrer", "--salida", dir.filePath("a.json")}, Scan(TwoChanges)), 0);
    EXPECT_EQ(os.Noticed, told);
    os.Noticed.clear();
    // With --silencio nothing reaches the system log, and Logged stays empty, so staying silent is
    // not reported as a failure either.
    EXPECT_EQ(Deliver({"--recorrer", "--silencio", "--salida", dir.filePath("a.json")}, Scan(TwoChanges)), 0);
    EXPECT_EQ(os.Noticed, std::vector<std::string>{});
    EXPECT_TRUE(os.Logged.empty());

    // Without changes, the summary alone, saying why there are none.
    const struct {
        std::optional<outputs::ChangeList> Changes;
        std::string Summary;
    } quiet[] = {
        {outputs::ChangeList{"2026-03-14T09:45:00", {}},
         "Búsqueda en 198.18.0.0/24 (recorrido): 2 equipos; sin cambios desde el 14/03/2026 09:45"},
        {outputs::ChangeList{"", {}}, "Búsqueda en 198.18.0.0/24 (recorrido): 2 equipos; primera búsqueda de esta "
                                      "red en este modo"},
        {std::nullopt, "Búsqueda en 198.18.0.0/24 (recorrido): 2 equipos; sin memoria de equipos, sin cambios"},
    };
    for (const auto& c : quiet) {
        os.Noticed.clear();
        // --avisar is given here, but since none of these scans found changes, no desktop notice
        // may follow; this is checked after the loop.
        Deliver({"--recorrer", "--avisar"}, Scan(c.Changes));
        EXPECT_EQ(os.Noticed, std::vector<std::string>{c.Summary});
    }
    EXPECT_TRUE(console.Notices.empty());  // nothing changed: no notice
}

TEST_F(Watch, OneNoticePerScanThatFoundChangesAndAFailedOneIsLogged)
{
    // Changes were found, but --avisar is absent, so the console receives no notice.
    Deliver({"--recorrer"}, Scan(TwoChanges));
    EXPECT_TRUE(console.Notices.empty());  // not asked for
    // The notice's title names the subnet, and its body is NoticeText of the two rows. The own
    // name "sala" is shown instead of "impresora", with the address after it because the row is
    // new; the absent row shows only its name.
    Deliver({"--recorrer", "--avisar", "--salida", dir.filePath("a.csv")}, Scan(TwoChanges));
    ASSERT_EQ(console.Notices.size(), 1u);
    EXPECT_EQ(console.Notices[0].first, "Vindra: cambios en 198.18.0.0/24");
    EXPECT_EQ(console.Notices[0].second, "1 nuevo: «sala» 198.18.0.23; 1 ausente: nas");
    EXPECT_TRUE(os.Logged.empty());

    // With NoticeTaken false, the fake console reports that no desktop service accepted the
    // notice.
    console.NoticeTaken = false;
    // The failed notice does not change the exit status. It is reported twice: to the system log
    // through Logged and to standard error.
    EXPECT_EQ(Deliver({"--recorrer", "--avisar"}, Scan(TwoChanges)), 0);  // the scan's outcome stays
    EXPECT_EQ(os.Logged, std::vector<std::string>{"--avisar: ningún servicio de avisos del escritorio recibió el aviso"});
    EXPECT_TRUE(console.Error.contains("--avisar"));
}

TEST_F(Watch, TheScheduleCommandsReachTheSystemsSchedulerWithTheScansOwnLine)
{
    platform::FakePlatform os;
    // The scheduler receives the interval and the line each run will use. --recorrer is put in
    // front, --avisar is kept, and the output path is made absolute from the current folder with
    // native separators.
    EXPECT_EQ(headless::RunCommandLine({"--programar", "30", "--avisar", "--salida", "ultimo.json"}, os, console), 0);
    ASSERT_EQ(console.Schedules.size(), 1u);
    EXPECT_EQ(console.Schedules[0].Minutes, 30);
    EXPECT_EQ(console.Schedules[0].Arguments,
              (QStringList{"--recorrer", "--avisar", "--salida", QDir::toNativeSeparators(QDir::current().absoluteFilePath("ultimo.json"))}));
    EXPECT_EQ(console.Output, "programado\n");
    // Without a number the interval is 15 minutes. --vecindario is passed on alone, with no
    // --recorrer added.
    EXPECT_EQ(headless::RunCommandLine({"--programar", "--vecindario"}, os, console), 0);
    EXPECT_EQ(console.Schedules[1].Minutes, 15);
    EXPECT_EQ(console.Schedules[1].Arguments, QStringList{"--vecindario"});
    // Each of these two commands reaches the console exactly once, which the Removals and
    // Descriptions counters record.
    EXPECT_EQ(headless::RunCommandLine({"--desprogramar"}, os, console), 0);
    EXPECT_EQ(headless::RunCommandLine({"--programado"}, os, console), 0);
    EXPECT_EQ(console.Removals, 1);
    EXPECT_EQ(console.Descriptions, 1);
    // A scheduler that could not: told on standard error, status 2.
    console.ScheduleReply = {false, "no\n"};
    EXPECT_EQ(headless::RunCommandLine({"--programar"}, os, console), 2);
    EXPECT_TRUE(console.Error.endsWith("no\n"));
    // Nothing is scheduled from a line with a mistake.
    EXPECT_EQ(headless::RunCommandLine({"--programar", "0"}, os, console), 1);
    EXPECT_EQ(headless::RunCommandLine({"--programar", "--salida", "a.xls"}, os, console), 1);
    EXPECT_EQ(console.Schedules.size(), 3u);
}

TEST_F(Watch, TheChangesKeptAreListedOnTheTerminalAndWrittenAsCsvAndJson)
{
    // Points the memory into the temporary folder. The same path, converted for std::filesystem,
    // is what RememberScan writes to.
    os.DataFolderPath = dir.filePath("datos");
    const std::filesystem::path folder(os.DataFolderPath.toStdU16String());
    const known::Network office{"198.18.0.0/24", "02-00-00-00-00-01", "198.18.0.1"};
    const known::Sighting printer{"02-00-00-00-00-23", "198.18.0.23", "impresora", 1};
    const known::Sighting nas{"02-00-00-00-00-40", "198.18.0.40", "nas", 1};
    // With no memory file, --cambios prints a fixed message and exits 0 without creating the
    // folder.
    EXPECT_EQ(headless::RunCommandLine({"--cambios"}, os, console), 0);
    EXPECT_EQ(console.Output, "No hay cambios guardados.\n");
    EXPECT_FALSE(QFile::exists(os.DataFolderPath));  // reading made nothing

    // A device is told absent at its first miss here: the log, not the grace, is what is tried.
    known::RememberScan(folder, office, {known::ScanMode::Sweep, "2026-03-14T10:00:00", "2026-03-14T10:00:00", false, 1},
                        {nas});
    known::RememberScan(folder, office, {known::ScanMode::Sweep, "2026-03-14T10:15:00", "2026-03-14T10:15:00", false, 1},
                        {printer});
    known::RememberScan(folder, office, {known::ScanMode::Sweep, "2026-03-15T08:00:00", "2026-03-15T08:00:00", false, 1},
                        {printer, nas});
    console.Output.clear();
    EXPECT_EQ(headless::RunCommandLine({"--cambios"}, os, console), 0);
    // SkipEmptyParts drops the empty piece after the final newline, so the count is header plus
    // changes.
    const QStringList lines = console.Output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Cuándo")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("15/03/2026 08:00  vuelve")) << lines[1].toStdString();
    // Of one scan, in the order it told them: its rows' changes, then the absent ones; the latest scan first.
    EXPECT_TRUE(lines[2].startsWith("14/03/2026 10:15  nuevo")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("14/03/2026 10:15  ausente")) << lines[3].toStdString();

    const QString csv = dir.filePath("cambios.csv");
    const QString json = dir.filePath("cambios.json");
    // Only the third scan lies on or after the --desde day, so each file holds the single "vuelve"
    // row. Both --salida targets are written in the same run.
    EXPECT_EQ(headless::RunCommandLine({"--cambios", "--desde", "15/03/2026", "--salida", csv, "--salida", json}, os,
                                       console),
              0);
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csvFile.readAll().split('\n');
    // The file is split on '\n' only, so each row keeps the '\r' of its CRLF ending. Fields are
    // quoted and separated by semicolons.
    ASSERT_EQ(rows.size(), 3);  // the header, one change, the last line's end
    EXPECT_EQ(rows[1], QByteArray("\"15/03/2026 08:00:00\";\"vuelve\";\"nas\";\"\";\"198.18.0.40\";"
                                  "\"02-00-00-00-00-40\";\"\";\"198.18.0.0/24\";\"recorrido\"\r"));
    QFile jsonFile(json);
    ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
    const QJsonArray list = QJsonDocument::fromJson(jsonFile.readAll()).array();
    ASSERT_EQ(list.size(), 1);
    const QJsonObject entry = list[0].toObject();
    // The keys of a scan's own "cambios.lista", and when.
    EXPECT_EQ(entry.keys(), (QStringList{"antes", "cuando", "direccion_ip", "mac", "nombre", "nombre_propio",
                                         "segundos_fuera", "tipo", "visto_ultima_vez"}));
    EXPECT_EQ(entry["visto_ultima_vez"], QJsonValue("2026-03-14T10:00:00"));
    // The nas was last seen at ten in the morning and returned at eight the next morning, so it
    // was away 22 hours, that is 22 × 3600 = 79200 seconds.
    EXPECT_EQ(entry["segundos_fuera"], QJsonValue(22 * 3600.0));
    EXPECT_TRUE(entry["cuando"].toString().startsWith("2026-03-15T08:00:00")) << entry["cuando"].toString().toStdString();
    // The stored time carries a UTC offset, which makes it longer than the bare local timestamp.
    EXPECT_NE(entry["cuando"].toString().size(), QString("2026-03-15T08:00:00").size());  // with its offset
    EXPECT_EQ(entry["tipo"], QJsonValue("vuelve"));

    // Each of these is a line with a mistake and returns 1: a --desde that is not a date, an
    // output extension that is neither CSV nor JSON, and --cambios combined with a scan.
    EXPECT_EQ(headless::RunCommandLine({"--cambios", "--desde", "mañana"}, os, console), 1);
    EXPECT_EQ(headless::RunCommandLine({"--cambios", "--salida", "x.txt"}, os, console), 1);
    EXPECT_EQ(headless::RunCommandLine({"--recorrer", "--cambios"}, os, console), 1);
}

}  // namespace
