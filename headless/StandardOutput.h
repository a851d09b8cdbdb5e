// Standard output as the command line writes it: every write looked at, as the coreutils do.
#pragma once

#include <QString>

#include "platform/Console.h"

namespace headless {

class StandardOutput {
public:
    explicit StandardOutput(platform::Console& console) : m_console(console) {}

    // Writes text unless an earlier write ended the output. A failed write is told on standard error, once; a reader
    // that went away (`| head -1`) is not: the program ends quietly, as a pipe's writer does.
    void Write(const QString& text);
    // otherwise, or StatusUnwritten when a write failed.
    int Status(int otherwise) const;

private:
    platform::Console& m_console;
    bool m_ended = false;
    bool m_failed = false;
};

}  // namespace headless
