// The terminal on Linux: standard output and error in the locale's encoding, SIGINT and SIGTERM as a stop.
#pragma once

#include "platform/Console.h"

namespace platform::sys {

class SystemConsole : public Console {
public:
    void WriteOutput(const QString& text) override;
    void WriteError(const QString& text) override;
    bool ErrorIsTerminal() override;
    void CatchInterrupts() override;
    bool Interrupted() override;
    int InterruptedStatus() override;
    void Finished() override;
    ProgramRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs) override;
};

}  // namespace platform::sys
