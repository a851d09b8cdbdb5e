// The console on Windows: wide text where the stream is a console, UTF-8 where it is redirected; Ctrl-C,
// Ctrl-Break and the console's closing as a stop.
#pragma once

#include "platform/Console.h"

namespace platform::win {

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

}  // namespace platform::win
