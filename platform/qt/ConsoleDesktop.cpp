// The command line's desktop: no window to open a file from, and its messages go to standard error.
#include "platform/qt/Desktop.h"

#include "platform/Console.h"

namespace platform::qt {

bool OpenWithDesktopServices(const QString&)
{
    return false;
}

void ShowInformation(QWidget*, const QString& text, const QString&)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MakeSystemConsole()->WriteError(line + QLatin1Char('\n'));
}

// Nobody answers a question on a scheduled run: the answer is the one that changes nothing.
bool AskYesNo(QWidget*, const QString&, const QString&, const QString&, const QString&)
{
    return false;
}

}  // namespace platform::qt
