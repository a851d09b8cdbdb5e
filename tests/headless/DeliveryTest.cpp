// What a finished scan becomes: its rows and their states, the files or the table, the program run on changes, and
// the exit status, on the fake platform and console.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "headless/Delivery.h"
#include "outputs/CsvText.h"
#include "outputs/ReportText.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/FakePlatform.h"

namespace {

using headless::FinishedScan;
using scan::FoundHost;
using headless::HostMemory;
using platform::NameSource;

// Returning "<missing>" for a file that cannot be opened makes a comparison fail on a readable
// value instead of an empty array.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A sweep with a router, a named host, a host present without echo and one named by a hostile service.
FinishedScan Sweep()
{
    FinishedScan scan;
    // The gateway MAC is the router's own, the first host below.
    scan.Network = {"198.18.0.0/24", "02-00-00-00-00-01", "Ethernet"};
    scan.Started = QDateTime(QDate(2026, 12, 13), QTime(8, 15, 0));
    // The sweep lasts one minute and four seconds.
    scan.Ended = QDateTime(QDate(2026, 12, 13), QTime(8, 16, 4));
    // Each host is name, name source, address, MAC and whether it answered the echo. The third
    // answered nothing, and the fourth's name is all shell metacharacters, for the on-change test.
    scan.Hosts = {{"Router/AP", NameSource::None, "198.18.0.1", "02-00-00-00-00-01", true},
                  {"impresora", NameSource::Mdns, "198.18.0.23", "00-1A-2B-3C-4D-5E", true},
                  {"silencioso", NameSource::Mdns, "198.18.0.90", "02-00-00-00-00-90", false},
                  {"$(reboot);`x`|&", NameSource::Netbios, "198.18.0.66", "02-00-00-00-00-66", true}};
    // There is one memory per host, in the same order, with first seen, last seen, own name and
    // two flags. The first flag is set only on the row expected to read nuevo, and the second only
    // on the row expected to read vuelve.
    scan.Memories = {{"2026-12-01T09:00:00", "2026-12-13T08:00:00", "Router", false, false},
                     {"2026-12-01T09:00:00", "2026-12-10T08:00:00", "", false, true},
                     {"2026-12-01T09:00:00", "2026-12-13T08:00:00", "", false, false},
                     {"2026-12-13T08:15:00", "", "", true, false}};
    // One new and one returned change, matching the fourth and second hosts, since 08:00 of the
    // same day.
    scan.Changes = outputs::ChangeList{"2026-12-13T08:00:00",
                                       {{outputs::ChangeNew, "02-00-00-00-00-66", "198.18.0.66", "$(reboot);`x`|&", "",
                                         ""},
                                        {outputs::ChangeReturned, "00-1A-2B-3C-4D-5E", "198.18.0.23", "impresora", "",
                                         ""}}};
    return scan;
}

// Each test gets a fresh temporary folder, fake platform and fake console. Deliver parses the
// command line and builds the document the same way the command line does, then returns the exit
// status.
class DeliveryTest : public ::testing::Test {
protected:
    int Deliver(const QStringList& line, const FinishedScan& scan)
    {
        return headless::Deliver(headless::ParseArguments(line), headless::DocumentOf(scan, nullptr), os, console);
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    platform::FakePlatform os;
    platform::FakeConsole console;
};

TEST_F(DeliveryTest, EachRowTellsItsEchoSourceAndStateSinceTheNetworksPreviousScan)
{
    const outputs::ScanDocument document = headless::DocumentOf(Sweep(), nullptr);
    // Rows keep the order of Hosts, which the index loop below relies on.
    ASSERT_EQ(document.Rows.size(), 4u);
    // The echo flag reads sí or no, a source of None gets the long phrase, and the own name comes
    // from the memory rather than the host name.
    const struct {
        QString Echo, Source, State, OwnName;
    } expected[] = {
        {"sí", "ninguno: ningún servicio dio su nombre", "conocido", "Router"},
        {"sí", "mDNS", "vuelve", ""},
        {"no", "mDNS", "conocido", ""},
        {"sí", "NetBIOS", "nuevo", ""},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(document.Rows[i].Echo, expected[i].Echo) << i;
        EXPECT_EQ(document.Rows[i].NameSource, expected[i].Source) << i;
        EXPECT_EQ(document.Rows[i].State, expected[i].State) << i;
        EXPECT_EQ(document.Rows[i].OwnName, expected[i].OwnName) << i;
    }
    // A returning row's LastSeen is the memory's last-seen time, not this scan's.
    EXPECT_EQ(document.Rows[1].LastSeen, QStringLiteral("2026-12-10T08:00:00"));
    EXPECT_EQ(document.Mode, outputs::ModeSweep);

    // The first scan of a network compares with nothing: no state, as the window marks nothing then.
    FinishedScan first = Sweep();
    // An empty ChangeList stands for the first scan of the network.
    first.Changes = outputs::ChangeList{};
    for (const auto& row : headless::DocumentOf(first, nullptr).Rows)
        EXPECT_TRUE(row.State.isEmpty());
    // Without the memory there is nothing to tell of a row's past.
    FinishedScan forgetful = Sweep();
    forgetful.Memories.clear();
    // Changes is optional: reset means no comparison at all. Together with no memories, this
    // leaves neither state nor first-seen time on any row.
    forgetful.Changes.reset();
    for (const auto& row : headless::DocumentOf(forgetful, nullptr).Rows)
        EXPECT_TRUE(row.State.isEmpty() && row.FirstSeen.isEmpty());
}

// The report holds the rows the window lists, those that answered the echo, in the report button's very bytes.
TEST_F(DeliveryTest, TheReportIsTheReportButtonsBytesForTheRowsThatAnsweredTheEcho)
{
    // The expected bytes go through os.TextFileBytes, so the file must match the platform's
    // text-file encoding with the BOM setting, not just the text.
    os.TextFilesWithBom = true;
    ASSERT_EQ(Deliver({"--recorrer", "--salida", Path("r.txt")}, Sweep()), 0);
    // Only three hosts appear, because the silent one did not answer the echo. The time is
    // os.Now(), so the report is stamped by the platform clock, not by the scan's start or end.
    const QString text = ReportText({"Router/AP", "impresora", "$(reboot);`x`|&"},
                                    {"198.18.0.1", "198.18.0.23", "198.18.0.66"},
                                    {"02-00-00-00-00-01", "00-1A-2B-3C-4D-5E", "02-00-00-00-00-66"}, os.Now(),
                                    QLocale::system());
    EXPECT_EQ(ReadAll(Path("r.txt")), os.TextFileBytes(text));
}

TEST_F(DeliveryTest, FilesAreWrittenWholeAndTheStatusSaysWhatWentWrong)
{
    // Writing a file over this folder's path must fail.
    QDir(dir.path()).mkdir(QStringLiteral("carpeta.csv"));  // a folder where a file should go
    // A write failure outranks a stop: a stopped scan ends with 130 only when every file is
    // written, and with 3 otherwise. The missing folder "falta" makes c.csv unwritable.
    const struct {
        const char* What;
        bool Stopped;
        QStringList Files;  // under dir
        int Status;
        int Unwritten;
    } cases[] = {
        {"every file written", false, {"a.csv", "a.json", "a.txt"}, 0, 0},
        {"one file cannot be written, the others are", false, {"b.json", "carpeta.csv", "b.txt"}, 3, 1},
        {"a stopped scan", true, {"c.json"}, 130, 0},
        {"a stopped scan whose file cannot be written", true, {"falta/c.csv", "c.txt"}, 3, 1},
    };
    for (const auto& c : cases) {
        // Resetting the console keeps each case's error count to its own messages. The folder is
        // shared, which is why the file names differ between cases.
        console = {};
        QStringList line{"--recorrer"};
        for (const QString& file : c.Files)
            line << "--salida" << dir.filePath(file);
        FinishedScan scan = Sweep();
        scan.Stopped = c.Stopped;
        EXPECT_EQ(Deliver(line, scan), c.Status) << c.What;
        // There is exactly one message per unwritten file.
        EXPECT_EQ(console.Error.count(QStringLiteral("No he podido escribir ")), c.Unwritten) << c.What;
        // With files given, nothing goes to standard output.
        EXPECT_TRUE(console.Output.isEmpty()) << c.What;
        EXPECT_TRUE(console.WasFinished) << c.What;
        for (const QString& file : c.Files) {
            const QString path = dir.filePath(file);
            const bool written = QFileInfo(path).isFile();
            // A file exists exactly when its native path is not named in the errors. The messages
            // use native separators, so the path is converted before the search.
            EXPECT_EQ(written, !console.Error.contains(QDir::toNativeSeparators(path)))
                << c.What << " " << file.toStdString();
        }
    }
    // No temporary file is left beside the seven written.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 7);
    const auto csv = ReadAll(dir.filePath("a.csv"));
    // Unlike the report, the CSV holds all four rows, the silent host included.
    EXPECT_EQ(csv, outputs::CsvBytes(headless::DocumentOf(Sweep(), nullptr).Rows));
}

TEST_F(DeliveryTest, WithoutFilesTheTableAndTheChangesGoToStandardOutput)
{
    EXPECT_EQ(Deliver({"--recorrer"}, Sweep()), 0);
    // The table's header comes first, and the silent host is listed in it.
    EXPECT_TRUE(console.Output.startsWith(QStringLiteral("Nombre ")));
    EXPECT_TRUE(console.Output.contains(QStringLiteral("\nsilencioso ")));
    // A blank line separates the table from the change text.
    EXPECT_TRUE(console.Output.endsWith(QStringLiteral("\n\nCambios desde el 13/12/2026 08:00: 1 nuevo, 1 vuelve\n"
                                                       "  nuevo: $(reboot);`x`|& 198.18.0.66 02-00-00-00-00-66\n"
                                                       "  vuelve: impresora 198.18.0.23 00-1A-2B-3C-4D-5E\n")))
        << console.Output.toStdString();
    EXPECT_TRUE(console.Error.isEmpty());
    // Without --al-cambiar no program runs.
    EXPECT_TRUE(console.Runs.empty());
}

// The program gets one argument, the path of a JSON file this program made, which holds the changes while it runs
// and is gone after; a host name full of a shell's metacharacters reaches it only inside that file.
TEST_F(DeliveryTest, OnChangeRunsTheProgramOnceWithTheChangesFile)
{
    QJsonArray seen;
    // The file is read while the program runs, because it is deleted afterwards. The argument is a
    // native path and is turned back before opening.
    console.OnRun = [&](const platform::FakeConsole::Run& run) {
        ASSERT_EQ(run.Arguments.size(), 1);
        const QByteArray json = ReadAll(QDir::fromNativeSeparators(run.Arguments[0]));
        seen = QJsonDocument::fromJson(json).object()["cambios"].toObject()["lista"].toArray();
    };
    EXPECT_EQ(Deliver({"--recorrer", "--al-cambiar", "/usr/local/bin/aviso"}, Sweep()), 0);
    ASSERT_EQ(console.Runs.size(), 1u);
    EXPECT_EQ(console.Runs[0].Program, QStringLiteral("/usr/local/bin/aviso"));
    // The 60-second limit matches the time-out message tested below.
    EXPECT_EQ(console.Runs[0].TimeoutMs, 60'000);
    // The host name never reaches the argument, only the file's contents.
    EXPECT_FALSE(console.Runs[0].Arguments[0].contains(QStringLiteral("reboot")));
    EXPECT_FALSE(QFile::exists(QDir::fromNativeSeparators(console.Runs[0].Arguments[0])));
    ASSERT_EQ(seen.size(), 2);
    // The new change comes before the returned one, the same order as the change text.
    EXPECT_EQ(seen[0].toObject()["nombre"].toString(), QStringLiteral("$(reboot);`x`|&"));
    EXPECT_EQ(seen[1].toObject()["tipo"].toString(), QStringLiteral("vuelve"));
}

TEST_F(DeliveryTest, OnChangeRunsNothingWithoutChangesAndItsFailureChangesNothingElse)
{
    const QStringList line{"--recorrer", "--salida", Path("x.json"), "--al-cambiar", "aviso"};
    FinishedScan unchanged = Sweep();
    // The earlier scan's time is kept but the list is emptied: no changes, so no run, just as for
    // the first scan.
    unchanged.Changes->List.clear();
    FinishedScan first = Sweep();
    first.Changes = outputs::ChangeList{};
    for (const FinishedScan& scan : {unchanged, first}) {
        console = {};
        EXPECT_EQ(Deliver(line, scan), 0);
        EXPECT_TRUE(console.Runs.empty());
    }

    // Each answer is, in order, a run that could not start, one that timed out, one that ended
    // abnormally, and one that exited with status 4.
    const struct {
        platform::ProgramRun Answer;
        QString Told;
    } failures[] = {
        {{false, false, 0, false}, "--al-cambiar aviso: no se pudo ejecutar\n"},
        {{true, true, 0, false}, "--al-cambiar aviso: no terminó en 60 segundos y se detuvo\n"},
        {{true, false, 0, true}, "--al-cambiar aviso: terminó de forma anormal\n"},
        {{true, false, 4, false}, "--al-cambiar aviso: terminó con el estado 4\n"},
    };
    for (const auto& failure : failures) {
        console = {};
        os.Logged.clear();
        console.Answer = failure.Answer;
        // A failed program still leaves the exit status at 0.
        EXPECT_EQ(Deliver(line, Sweep()), 0) << failure.Told.toStdString();
        EXPECT_EQ(console.Runs.size(), 1u);
        EXPECT_EQ(console.Error.toStdString(), failure.Told.toStdString());
        // The platform log gets the same message once, without its trailing newline.
        EXPECT_EQ(os.Logged, std::vector<std::string>{failure.Told.chopped(1).toStdString()});
        // The output file is written whatever happens to the program.
        EXPECT_TRUE(QFile::exists(Path("x.json")));
    }
}

}  // namespace
