// The command line end to end on the fake platform, console and clock: two sweeps with hosts joining, leaving and
// moving between them, a Ctrl-C in the middle, the refusal to send echoes, no network, and wrong arguments.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "headless/CommandLine.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/FakePlatform.h"

namespace {

QDateTime Instant(const QJsonValue& time)
{
    return QDateTime::fromString(time.toString(), Qt::ISODate);
}

using platform::NameSource;

class ScanRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os.Env["COMPUTERNAME"] = "escritorio";
        os.ForwardNames["escritorio"] = {198, 18, 0, 10};
        os.AdapterLabels["198.18.0.10"] = "Ethernet";
        os.Route = platform::LanGateway{0x0A0012C6u, 0x010012C6u, std::array<std::uint8_t, 6>{2, 0, 0, 0, 0, 1}};
        os.DataFolderPath = home.filePath(QStringLiteral("datos"));
        os.AddHost("198.18.0.1", {2, 0, 0, 0, 0, 1});
        os.AddHost("198.18.0.23", {0, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "impresora", NameSource::Mdns);
        os.AddHost("198.18.0.42", {2, 0, 0, 0, 0, 0x42}, "portatil", NameSource::Mdns);
        // Drops echo but answers ARP: present by the neighbour table alone.
        os.ArpAnswers["198.18.0.90"] = {2, 0, 0, 0, 0, 0x90};
    }

    int Run(const QStringList& line)
    {
        console = {};
        return headless::RunCommandLine(line, os, console);
    }
    QString Path(const char* name) const { return home.filePath(QString::fromUtf8(name)); }
    QJsonObject Json(const char* name) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir home;
    platform::FakePlatform os;
    platform::FakeConsole console;
};

TEST_F(ScanRunTest, TheSecondSweepTellsExactlyTheChangesStagedSinceTheFirst)
{
    ASSERT_EQ(Run({"--recorrer", "--salida", Path("uno.json")}), 0) << console.Error.toStdString();
    const QJsonObject first = Json("uno.json");
    EXPECT_EQ(first["cambios"].toObject()["desde"], QJsonValue(QJsonValue::Null));
    EXPECT_TRUE(first["cambios"].toObject()["lista"].toArray().isEmpty());
    // The network the sweep walked, as the memory keys it: its /24 and the gateway by its MAC.
    EXPECT_EQ(first["red"].toObject(), (QJsonObject{{"subred", "198.18.0.0/24"},
                                                    {"puerta_de_enlace", "02-00-00-00-00-01"},
                                                    {"adaptador", "Ethernet"}}));

    os.Advance(15 * 60 * 1000);
    os.Echoes.erase("198.18.0.23");  // the printer leaves
    os.Arp.erase("198.18.0.23");
    os.AddHost("198.18.0.64", {2, 0, 0, 0, 0, 0x64}, "tablet", NameSource::Mdns);  // a tablet joins
    os.Echoes.erase("198.18.0.42");  // the laptop moves to another address
    os.Arp.erase("198.18.0.42");
    os.AddHost("198.18.0.43", {2, 0, 0, 0, 0, 0x42}, "portatil", NameSource::Mdns);
    ASSERT_EQ(Run({"--recorrer", "--salida", Path("dos.json")}), 0) << console.Error.toStdString();

    const auto changesOf = [this](const char* name) {
        std::set<std::pair<QString, QString>> changes;
        for (const QJsonValue change : Json(name)["cambios"].toObject()["lista"].toArray())
            changes.insert({change["tipo"].toString(), change["direccion_ip"].toString()});
        return changes;
    };
    // The printer missed one sweep: not gone yet.
    EXPECT_EQ(changesOf("dos.json"), (std::set<std::pair<QString, QString>>{{"nuevo", "198.18.0.64"},
                                                                            {"cambia de dirección", "198.18.0.43"}}));
    // Missed by a second one, it is, since the end of the first.
    os.Advance(15 * 60 * 1000);
    ASSERT_EQ(Run({"--recorrer", "--salida", Path("tres.json")}), 0) << console.Error.toStdString();
    EXPECT_EQ(changesOf("tres.json"), (std::set<std::pair<QString, QString>>{{"ausente", "198.18.0.23"}}));
    const QJsonValue gone = Json("tres.json")["cambios"].toObject()["lista"].toArray().at(0);
    // The memory keeps local times; "fin" carries its offset: the same instant.
    EXPECT_EQ(Instant(gone["visto_ultima_vez"]), Instant(Json("uno.json")["fin"]));
    // The host that drops echo is listed without it, and never reads as gone.
    bool silentListed = false;
    for (const QJsonValue row : Json("dos.json")["equipos"].toArray())
        if (row["direccion_ip"].toString() == QStringLiteral("198.18.0.90")) {
            silentListed = true;
            EXPECT_EQ(row["eco"], QJsonValue(false));
        }
    EXPECT_TRUE(silentListed);
}

// --ausente-tras 1 tells a device gone at its first miss; back at the next sweep, it returns after the time away.
TEST_F(ScanRunTest, AbsentAfterOneMissTellsItAtOnce)
{
    ASSERT_EQ(Run({"--recorrer", "--ausente-tras", "1", "--salida", Path("uno.json")}), 0);
    os.Advance(15 * 60 * 1000);
    os.Echoes.erase("198.18.0.23");
    ASSERT_EQ(Run({"--recorrer", "--ausente-tras", "1", "--salida", Path("dos.json")}), 0);
    const QJsonArray two = Json("dos.json")["cambios"].toObject()["lista"].toArray();
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two[0]["tipo"], QJsonValue("ausente"));
    EXPECT_EQ(two[0]["direccion_ip"], QJsonValue("198.18.0.23"));
    os.Advance(60 * 60 * 1000);
    os.AddHost("198.18.0.23", {0, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "impresora", NameSource::Mdns);
    ASSERT_EQ(Run({"--recorrer", "--ausente-tras", "1", "--salida", Path("tres.json")}), 0);
    const QJsonArray three = Json("tres.json")["cambios"].toObject()["lista"].toArray();
    ASSERT_EQ(three.size(), 1);
    EXPECT_EQ(three[0]["tipo"], QJsonValue("vuelve"));
    EXPECT_EQ(Instant(three[0]["visto_ultima_vez"]), Instant(Json("uno.json")["fin"]));
    // Only the device back says so: every other known row stays known.
    std::map<QString, QString> states;
    for (const QJsonValue row : Json("tres.json")["equipos"].toArray())
        states[row["direccion_ip"].toString()] = row["estado"].toString();
    EXPECT_EQ(states, (std::map<QString, QString>{{"198.18.0.1", "conocido"},
                                                  {"198.18.0.23", "vuelve"},
                                                  {"198.18.0.42", "conocido"},
                                                  {"198.18.0.90", "conocido"}}));
    // From the first sweep's end to the third's start: two quarters of an hour and an hour, less the first sweep.
    const double away = three[0]["segundos_fuera"].toDouble();
    EXPECT_GT(away, 75 * 60 - 120);
    EXPECT_LE(away, 75 * 60 + 120);
}

// A standard output that cannot be written ends with 3 and one line on standard error, the scan recorded all the
// same; a reader that went away (`| head -1`) ends it quietly.
TEST_F(ScanRunTest, StandardOutputThatCannotBeWrittenEndsWithThree)
{
    const platform::StreamWrite full{platform::StreamWrite::Failed, QStringLiteral("no queda espacio en el disco")};
    const platform::StreamWrite gone{platform::StreamWrite::ReaderGone, {}};
    const struct {
        QStringList Line;
        platform::StreamWrite Meets;
        int Status;
    } cases[] = {
        {{"--ayuda"}, full, 3}, {{"--version"}, full, 3}, {{"--recorrer"}, full, 3},
        {{"--ayuda"}, gone, 0}, {{"--recorrer"}, gone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line.join(' ').toStdString() + (c.Status ? " full" : " gone"));
        platform::FakeConsole failing;
        failing.OutputFails = c.Meets;
        EXPECT_EQ(headless::RunCommandLine(c.Line, os, failing), c.Status);
        EXPECT_EQ(failing.Error.toStdString(),
                  c.Status ? "No he podido escribir en la salida estándar: no queda espacio en el disco.\n" : "");
    }
    EXPECT_TRUE(QDir(os.DataFolderPath).exists(QStringLiteral("equipos.sqlite")));
}

// The neighbourhood scan sends the gateway no echo of its own; where the neighbour table lacks the gateway's MAC, the
// network it walked costs one echo to the gateway, found once for the outputs and the memory alike.
TEST_F(ScanRunTest, TheNeighbourhoodAsksTheGatewayForItsMacOnce)
{
    os.Route->GatewayMac.reset();
    os.Arp.erase("198.18.0.1");
    os.Servers = {u"impresora"};
    os.ForwardNames["impresora"] = {198, 18, 0, 23};
    ASSERT_EQ(Run({"--vecindario", "--salida", Path("vecindario.json")}), 0) << console.Error.toStdString();
    EXPECT_EQ(std::count(os.Calls.begin(), os.Calls.end(), "echo 198.18.0.1"), 1);
    EXPECT_EQ(Json("vecindario.json")["red"].toObject()["puerta_de_enlace"], QJsonValue("198.18.0.1"));
    EXPECT_TRUE(QDir(os.DataFolderPath).exists(QStringLiteral("equipos.sqlite")));
}

// Ctrl-C stops the sweep as the stop button does: the rows found so far are written, and the scan is recorded
// as a stopped one.
TEST_F(ScanRunTest, CtrlCStopsAfterTheCurrentHostAndWritesTheRowsSoFar)
{
    const QStringList line{"--recorrer", "--salida", Path("parcial.json"), "--salida", Path("parcial.txt")};
    console = {};
    console.Status = 130;
    console.InterruptWhen = [&] { return !os.CallsStartingWith("echo 198.18.0.30").empty(); };
    EXPECT_EQ(headless::RunCommandLine(line, os, console), 130);
    EXPECT_TRUE(console.WasFinished);
    const auto echoes = os.CallsStartingWith("echo ");
    ASSERT_FALSE(echoes.empty());
    EXPECT_LE(echoes.size(), 32u);  // after the host that was probing, no more
    const QJsonObject json = Json("parcial.json");
    EXPECT_EQ(json["detenido"], QJsonValue(true));
    QStringList addresses;
    for (const QJsonValue row : json["equipos"].toArray())
        addresses << row["direccion_ip"].toString();
    EXPECT_EQ(addresses, (QStringList{"198.18.0.1", "198.18.0.23"}));
    EXPECT_TRUE(QFile::exists(Path("parcial.txt")));
}

TEST_F(ScanRunTest, WhatCannotRunEndsWithTwoAndWritesNothing)
{
    const struct {
        const char* What;
        std::function<void(platform::FakePlatform&)> Prepare;
        QString Told;
        bool Sends;
    } cases[] = {
        {"no address on any network", [](platform::FakePlatform& fake) { fake.ForwardNames.clear(); },
         "No he podido analizar la red: este equipo no tiene dirección IPv4 en ninguna red.\n", false},
        {"no permission to send echoes",
         [](platform::FakePlatform& fake) {
             fake.Echoes.clear();
             fake.SilentEcho = {0, platform::EchoNoPermission, 1};
         },
         "No tengo permiso para enviar ecos ICMP: ningún equipo podrá contestar.\n\n", true},
    };
    for (const auto& c : cases) {
        SetUp();
        os.Calls.clear();
        c.Prepare(os);
        EXPECT_EQ(Run({"--recorrer", "--salida", Path("nada.csv")}), 2) << c.What;
        EXPECT_TRUE(console.Error.startsWith(c.Told)) << c.What << ": " << console.Error.toStdString();
        EXPECT_EQ(!os.CallsStartingWith("echo").empty(), c.Sends) << c.What;
        EXPECT_LE(os.CallsStartingWith("echo").size(), 1u) << c.What;
        EXPECT_FALSE(QFile::exists(Path("nada.csv"))) << c.What;
        EXPECT_FALSE(QDir(os.DataFolderPath).exists(QStringLiteral("equipos.sqlite"))) << c.What;
    }
}

TEST_F(ScanRunTest, ArgumentsHelpAndVersionSendNothing)
{
    const struct {
        QStringList Line;
        int Status;
        bool ToOutput;  // else to standard error
        QString Starts;
    } cases[] = {
        {{"--recorrer", "--salida", "x.xls"}, 1, false, "No conozco el formato de «x.xls»"},
        {{"--vecindario", "--recorrer"}, 1, false, "--recorrer y --vecindario no van juntos"},
        {{"/?"}, 0, true, "Uso: vindra"},
        {{"--version"}, 0, true, "vindra " VINDRA_VERSION "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.Line), c.Status) << c.Line.join(' ').toStdString();
        EXPECT_TRUE((c.ToOutput ? console.Output : console.Error).startsWith(c.Starts))
            << c.Line.join(' ').toStdString();
        EXPECT_TRUE((c.ToOutput ? console.Error : console.Output).isEmpty()) << c.Line.join(' ').toStdString();
    }
    EXPECT_TRUE(os.Calls.empty());
}

}  // namespace
