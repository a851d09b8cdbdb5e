// The command line's arguments: what each asks for, and every mistake told before anything is sent.
#include <gtest/gtest.h>

#include "headless/Arguments.h"

namespace {

using headless::Action;
using headless::Format;
using headless::Mode;
using headless::ParseArguments;

TEST(ParseArguments, WhatEachLineAsksFor)
{
    const struct {
        QStringList Line;
        Action What;
        Mode ScanMode;
        std::vector<std::pair<QString, Format>> Outputs;
        QString OnChange;
        bool UseMemory;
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
        EXPECT_EQ(parsed.What, c.What) << line << ": " << parsed.Mistake.toStdString();
        if (c.What != Action::Scan)
            continue;
        EXPECT_EQ(parsed.ScanMode, c.ScanMode) << line;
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
        {{"--recorrer="}, "No entiendo «--recorrer=»."},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArguments(c.Line);
        EXPECT_EQ(parsed.What, Action::Mistake) << c.Line.join(' ').toStdString();
        EXPECT_EQ(parsed.Mistake.toStdString(), c.Mistake.toStdString()) << c.Line.join(' ').toStdString();
    }
}

TEST(UsageText, NamesEveryOptionAndTheStatusOfAStop)
{
    const QString usage = headless::UsageText(130);
    for (const char* option : {"--recorrer", "--vecindario", "--salida ARCHIVO", "--al-cambiar PROGRAMA",
                               "--ausente-tras N", "--sin-memoria", "--ayuda, -h, --help, /?", "--version", "130 detenida con Ctrl-C"})
        EXPECT_TRUE(usage.contains(QString::fromUtf8(option))) << option;
}

}  // namespace
