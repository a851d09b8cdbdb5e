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
    Changes,      // --cambios: the changes the memory kept
    Schedule,     // --programar: the scheduled sweep set up, replacing any
    Unschedule,   // --desprogramar
    ShowSchedule, // --programado
    Mistake,  // wrong arguments: the usage on standard error, nothing sent
};

enum class Mode { Sweep, Neighbourhood };

// --programar without minutes, and the bounds of what it takes.
constexpr int DefaultMinutes = 15;
constexpr int MinMinutes = 1;
constexpr int MaxMinutes = 1440;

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
    bool Notify = false;     // --avisar: a desktop notice when the scan found changes
    bool Quiet = false;      // --silencio: nothing in the system log but failures
    QString Since;           // --cambios --desde: ISO 8601 local date or time; empty for every change kept
    int Minutes = DefaultMinutes;  // --programar: between two scheduled scans
    QStringList Scheduled;   // --programar: the scan's own arguments, its files made absolute
    QString Mistake;         // for Action::Mistake: what is wrong, in Spanish
};

// The arguments after the program's own name.
Arguments ParseArguments(const QStringList& arguments);

// The usage, in Spanish; interruptedStatus is the status a stopped scan ends with on this system, memoryFile where
// the memory of known devices is kept (empty where the system names no place).
QString UsageText(int interruptedStatus, const QString& memoryFile = {});

}  // namespace headless
