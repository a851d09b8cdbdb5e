#include "app/CommandLine.h"

#include <QCoreApplication>

#include "headless/CommandLine.h"
#include "platform/Console.h"
#include "platform/SystemPlatform.h"

int RunWithoutWindow(int argc, char* argv[])
{
    // The scan's sockets, pauses and programs run on Qt's event loop; no display is opened.
    QCoreApplication app(argc, argv);
    const auto console = platform::MakeSystemConsole();
    const auto os = platform::MakeSystemPlatform();
    return headless::RunCommandLine(QCoreApplication::arguments().mid(1), *os, *console);
}
