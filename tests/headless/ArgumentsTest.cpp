// The command line's arguments: what each asks for, and every mistake told before anything is sent.
#include <QDir>

#include <gtest/gtest.h>

#include "headless/Arguments.h"

namespace {

using headless::Action;
using headless::Format;
using headless::Mode;
using headless::ParseArguments;

// The rows show the parsing rules. No arguments opens the window, and outputs keep the order they
// were given in. The format follows the extension regardless of letter case, as b.CSV shows. Both
// "--option value" and "--option=value" are read, and a repeated --recorrer is accepted. An
// unknown option before --ayuda still gives Help.
TEST(ParseArguments, WhatEachLineAsksFor)
{
    const struct {
        QStringList Line;
        Action What;
        Mode ScanMode;
        std::vector<std::pair<QString, Format>> Outputs;
        QString OnChange;
        bool UseMemory;
        // This default lets rows without a seventh value expect the parser's own default of 2.
        int AbsentAfter = 2;
    } cases[] = {
        {{}, Action::Window, Mode::Sweep, {}, "", true},
        {{"--recorrer"}, Action::Scan, Mode::Sweep, {}, "", true},
        {{"--vecindario", "--sin-memoria"}, Action::Scan, Mode::Neighbourhood, {}, "", false},
        {{"--salida", "a.txt", "--recorrer", "--salida=b.CSV", "--salida", "sub/c.json"},
         Action::Scan,
         Mode::Sweep,
         {{"a.txt", Format::Report}, {"b.CSV", Format::Spreadsheet}, {"sub/c.json", Format::Json}},
         "",
         true},
        {{"--recorrer", "--al-cambiar", "/usr/local/bin/aviso"}, Action::Scan, Mode::Sweep, {}, "/usr/local/bin/aviso",
         true},
        {{"--recorrer", "--al-cambiar=aviso.cmd", "--recorrer"}, Action::Scan, Mode::Sweep, {}, "aviso.cmd", true},
        // A file name is whatever follows --salida, even one that looks like an option.
        {{"--recorrer", "--salida", "--sin-memoria.txt"}, Action::Scan, Mode::Sweep,
         {{"--sin-memoria.txt", Format::Report}}, "", true},
        {{"--ayuda"}, Action::Help, Mode::Sweep, {}, "", true},
        {{"-h"}, Action::Help, Mode::Sweep, {}, "", true},
        {{"--help"}, Action::Help, Mode::Sweep, {}, "", true},
        {{"/?"}, Action::Help, Mode::Sweep, {}, "", true},
        {{"--recorrer", "--nada", "--ayuda"}, Action::Help, Mode::Sweep, {}, "", true},
        {{"--version"}, Action::Version, Mode::Sweep, {}, "", true},
        {{"--recorrer", "--ausente-tras", "3"}, Action::Scan, Mode::Sweep, {}, "", true, 3},
        {{"--ausente-tras=1", "--vecindario"}, Action::Scan, Mode::Neighbourhood, {}, "", true, 1},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArguments(c.Line);
        const std::string line = c.Line.join(' ').toStdString();
        // The parser's Mistake text is streamed too, so an unexpected mistake shows why it
        // happened.
        EXPECT_EQ(parsed.What, c.What) << line << ": " << parsed.Mistake.toStdString();
        // Only a Scan fills the mode, outputs and options, so for other actions just What is
        // checked.
        if (c.What != Action::Scan)
            continue;
        EXPECT_EQ(parsed.ScanMode, c.ScanMode) << line;
        // ASSERT_EQ returns from the whole test, so a size mismatch never indexes past
        // parsed.Outputs, but later rows then go unchecked.
        ASSERT_EQ(parsed.Outputs.size(), c.Outputs.size()) << line;
        for (std::size_t i = 0; i < c.Outputs.size(); ++i) {
            EXPECT_EQ(parsed.Outputs[i].Path, c.Outputs[i].first) << line;
            EXPECT_EQ(parsed.Outputs[i].Kind, c.Outputs[i].second) << line;
        }
        EXPECT_EQ(parsed.OnChange, c.OnChange) << line;
        EXPECT_EQ(parsed.UseMemory, c.UseMemory) << line;
        EXPECT_EQ(parsed.AbsentAfter, c.AbsentAfter) << line;
    }
}

// Each line must give Action::Mistake with exactly this message. "--salida=" with nothing after it
// counts as a missing file. "./a.json" is a duplicate of "a.json", so files are compared after
// resolving, not as typed. The ranges are 1 to 100 for --ausente-tras and 1 to 1440 for
// --programar, and a word or an impossible calendar day is rejected. --programar must come first
// and --desprogramar must stand alone. Changes take only .csv or .json. "--recorrer=" is not read
// as --recorrer.
TEST(ParseArguments, EachMistakeSaysWhatIsWrong)
{
    const struct {
        QStringList Line;
        QString Mistake;
    } cases[] = {
        {{"--salida", "a.csv"}, "Falta el modo: --recorrer o --vecindario."},
        {{"--recorrer", "--vecindario"}, "--recorrer y --vecindario no van juntos: elija uno."},
        {{"--recorrer", "--salida"}, "Falta el archivo después de --salida."},
        {{"--recorrer", "--salida="}, "Falta el archivo después de --salida."},
        {{"--recorrer", "--salida", "informe.xls"},
         "No conozco el formato de «informe.xls»: la extensión ha de ser .txt, .csv o .json."},
        {{"--recorrer", "--salida", "sin-extension"},
         "No conozco el formato de «sin-extension»: la extensión ha de ser .txt, .csv o .json."},
        {{"--recorrer", "--salida", "a.json", "--salida", "./a.json"}, "El archivo «./a.json» está dos veces en --salida."},
        {{"--recorrer", "--al-cambiar"}, "Falta el programa después de --al-cambiar."},
        {{"--recorrer", "--al-cambiar", "a", "--al-cambiar", "b"}, "--al-cambiar va una sola vez."},
        {{"--recorrer", "--al-cambiar", "a", "--sin-memoria"},
         "--al-cambiar necesita la memoria de equipos: no va con --sin-memoria."},
        {{"--recorrer", "--ausente-tras"}, "--ausente-tras va seguido de un número de búsquedas, de 1 a 100."},
        {{"--recorrer", "--ausente-tras", "0"}, "--ausente-tras va seguido de un número de búsquedas, de 1 a 100."},
        {{"--recorrer", "--ausente-tras=101"}, "--ausente-tras va seguido de un número de búsquedas, de 1 a 100."},
        {{"--recorrer", "--ausente-tras", "dos"}, "--ausente-tras va seguido de un número de búsquedas, de 1 a 100."},
        {{"--recorrer", "-platform", "offscreen"}, "No entiendo «-platform»."},
        {{"recorrer"}, "No entiendo «recorrer»."},
        {{"--recorrer", "--avisar", "--sin-memoria"},
         "--avisar necesita la memoria de equipos: no va con --sin-memoria."},
        {{"--recorrer", "--programar"}, "--programar va el primero."},
        {{"--programar", "0"}, "--programar toma de 1 a 1440 minutos."},
        {{"--programar", "1441", "--recorrer"}, "--programar toma de 1 a 1440 minutos."},
        {{"--programar", "15", "--vecindario", "--recorrer"}, "--recorrer y --vecindario no van juntos: elija uno."},
        {{"--programar", "--programar"}, "--programar va el primero."},
        {{"--desprogramar", "--recorrer"}, "--desprogramar va solo."},
        {{"--cambios", "--desde"}, "Falta la fecha después de --desde."},
        {{"--cambios", "--desde", "ayer"},
         "No entiendo la fecha «ayer»: escríbala como 2026-03-14, 14/03/2026 o 2026-03-14T10:00."},
        {{"--cambios", "--desde", "2026-02-30"},
         "No entiendo la fecha «2026-02-30»: escríbala como 2026-03-14, 14/03/2026 o 2026-03-14T10:00."},
        {{"--cambios", "--salida", "c.txt"},
         "No conozco el formato de «c.txt» para los cambios: la extensión ha de ser .csv o .json."},
        {{"--cambios", "--recorrer"}, "--cambios solo va con --desde y --salida: no entiendo «--recorrer»."},
        {{"--recorrer="}, "No entiendo «--recorrer=»."},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArguments(c.Line);
        EXPECT_EQ(parsed.What, Action::Mistake) << c.Line.join(' ').toStdString();
        // The messages are compared as std::string so that a mismatch prints both texts readably.
        EXPECT_EQ(parsed.Mistake.toStdString(), c.Mistake.toStdString()) << c.Line.join(' ').toStdString();
    }
}

TEST(UsageText, NamesEveryOptionAndTheStatusOfAStop)
{
    // The status 130 and the memory path are passed in, and each must appear verbatim in the text
    // along with every option.
    const QString usage = headless::UsageText(130, "/home/ana/.local/share/vindra/equipos.sqlite");
    for (const char* option :
         {"--recorrer", "--vecindario", "--salida ARCHIVO", "--al-cambiar PROGRAMA", "--ausente-tras N", "--sin-memoria",
          "--ayuda, -h, --help, /?", "--version", "130 detenida con Ctrl-C", "--avisar", "--silencio",
          "--programar [MINUTOS]", "--desprogramar", "--programado", "--cambios", "--desde FECHA",
          "143 detenida por el sistema (SIGTERM, systemctl stop)",
          "La memoria de equipos conocidos: /home/ana/.local/share/vindra/equipos.sqlite"})
        EXPECT_TRUE(usage.contains(QString::fromUtf8(option))) << option;
    // A stop's status that is no signal's (Windows'): no SIGTERM to tell of.
    EXPECT_FALSE(headless::UsageText(-1073741510).contains(QStringLiteral("143")));
}

// --avisar and --silencio only set flags on a scan, and Notify stays off without them. --desde
// normalises to year-month-day: a day/month/year date is reordered, a time without seconds gains
// ":00", and a time after a space is accepted.
TEST(ParseArguments, TheWatchsCommandsAndOptions)
{
    auto parsed = ParseArguments({"--recorrer", "--avisar", "--silencio"});
    EXPECT_EQ(parsed.What, Action::Scan);
    EXPECT_TRUE(parsed.Notify);
    EXPECT_TRUE(parsed.Quiet);
    EXPECT_FALSE(ParseArguments({"--recorrer"}).Notify);

    const struct {
        QStringList Line;
        QString Since;
    } dates[] = {
        {{"--cambios"}, ""},
        {{"--cambios", "--desde", "2026-03-14"}, "2026-03-14"},
        {{"--cambios", "--desde=14/03/2026"}, "2026-03-14"},
        {{"--cambios", "--desde", "2026-03-14T10:05"}, "2026-03-14T10:05:00"},
        {{"--cambios", "--desde", "14/03/2026 10:05:30"}, "2026-03-14T10:05:30"},
    };
    for (const auto& c : dates) {
        parsed = ParseArguments(c.Line);
        EXPECT_EQ(parsed.What, Action::Changes) << parsed.Mistake.toStdString();
        EXPECT_EQ(parsed.Since, c.Since) << c.Line.join(' ').toStdString();
    }

    // The scan's own line, a mode given when there was none, its files absolute: the scheduler starts elsewhere.
    parsed = ParseArguments({"--programar", "--al-cambiar", "aviso", "--al-cambiar=bin/aviso", "--salida=a.csv"});
    // --programar checks the rest of the line with the scan's rules, so the second --al-cambiar is
    // refused before anything is scheduled.
    EXPECT_EQ(parsed.What, Action::Mistake);  // --al-cambiar twice, found by the scan's own rules
    // The scheduled line gains --recorrer first because no mode was given, and relative files
    // become absolute under the current directory with native separators. Each option keeps the
    // form it was given in: --al-cambiar=... stays one argument and --salida stays two. --avisar
    // passes through unchanged.
    parsed = ParseArguments({"--programar", "45", "--al-cambiar=bin/aviso", "--salida", "a.csv", "--avisar"});
    ASSERT_EQ(parsed.What, Action::Schedule) << parsed.Mistake.toStdString();
    EXPECT_EQ(parsed.Minutes, 45);
    // "here" ends with a slash, so appending a relative name gives a path inside the current
    // directory.
    const QString here = QDir::currentPath() + QLatin1Char('/');
    EXPECT_EQ(parsed.Scheduled,
              (QStringList{"--recorrer", "--al-cambiar=" + QDir::toNativeSeparators(here + "bin/aviso"), "--salida",
                           QDir::toNativeSeparators(here + "a.csv"), "--avisar"}));
    // A program named without a folder is looked for on the PATH, as typed.
    EXPECT_EQ(ParseArguments({"--programar", "--al-cambiar", "aviso"}).Scheduled,
              (QStringList{"--recorrer", "--al-cambiar", "aviso"}));
    // --desprogramar and --programado, each given alone, select their own actions.
    EXPECT_EQ(ParseArguments({"--desprogramar"}).What, Action::Unschedule);
    EXPECT_EQ(ParseArguments({"--programado"}).What, Action::ShowSchedule);
}

}  // namespace
