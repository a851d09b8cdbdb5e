/*
 * Wraps the console's standard output so that the first write that does not succeed stops all
 * later ones. Only a real failure, not a reader that went away, is told on standard error and
 * turns the status into StatusUnwritten.
 */
#include "headless/StandardOutput.h"

#include "headless/ExitStatus.h"

namespace headless {

void StandardOutput::Write(const QString& text)
{
    if (m_ended)
        return;
    const platform::StreamWrite written = m_console.WriteOutput(text);
    if (written.What == platform::StreamWrite::Written)
        return;
    m_ended = true;
    if (written.What == platform::StreamWrite::Failed) {
        m_failed = true;
        m_console.WriteError(QStringLiteral("No he podido escribir en la salida estándar: ") + written.Cause +
                             QStringLiteral(".\n"));
    }
}

int StandardOutput::Status(int otherwise) const
{
    return m_failed ? StatusUnwritten : otherwise;
}

}  // namespace headless
