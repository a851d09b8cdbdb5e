// The command line: which scan, which files, what to run on changes; or the window, the help or the version.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace headless {

enum class Action {
    Window,   // no arguments: the window, as ever
    Scan,
    Help,
    Version,
    Mistake,  // wrong arguments: the usage on standard error, nothing sent
};

enum class Mode { Sweep, Neighbourhood };

enum class Format { Report, Spreadsheet, Json };  // .txt, .csv, .json

struct OutputFile {
    QString Path;  // as given
    Format Kind = Format::Report;
};

struct Arguments {
    Action What = Action::Window;
    Mode ScanMode = Mode::Sweep;
    std::vector<OutputFile> Outputs;
    QString OnChange;        // the program --al-cambiar names; empty for none
    bool UseMemory = true;   // false with --sin-memoria
    int AbsentAfter = 2;     // --ausente-tras: whole scans in a row that miss a device before it is "ausente"
    QString Mistake;         // for Action::Mistake: what is wrong, in Spanish
};

// The arguments after the program's own name.
Arguments ParseArguments(const QStringList& arguments);

// The usage, in Spanish; interruptedStatus is the status a stopped scan ends with on this system.
QString UsageText(int interruptedStatus);

}  // namespace headless
