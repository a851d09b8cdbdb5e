// The one line on standard error that tells, while a scan runs from a terminal, how far it got.
#pragma once

#include <QString>

#include "platform/Console.h"

namespace headless {

class Progress {
public:
    // Shows nothing at all unless standard error is a terminal.
    explicit Progress(platform::Console& console);

    // "198.18.0.37 (37 de 255) · 4 equipos · 0:12", written over the line before.
    void Show(const QString& where, int step, int steps, int found, double elapsedMs);
    // Clears the line, so what comes next starts on a clean one.
    void Clear();

private:
    platform::Console& m_console;
    bool m_shown = false;
    qsizetype m_width = 0;  // of the line on the screen, to blank what a shorter one leaves
};

// The line itself, without the carriage return that takes it back to the start.
QString ProgressLine(const QString& where, int step, int steps, int found, double elapsedMs);

}  // namespace headless
