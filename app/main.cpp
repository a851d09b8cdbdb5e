// Starts the window program: the real platform and the one window; with arguments, a scan without a window (how a
// scheduled task runs it on Windows, where this program opens no console).
#include <QApplication>

#include "app/CommandLine.h"
#include "app/SpanishQtTexts.h"
#include "platform/FontRenderer.h"
#include "platform/RuntimeFolder.h"
#include "platform/SystemPlatform.h"
#include "window/principal.h"

int main(int argc, char* argv[])
{
    if (argc > 1)
        return RunWithoutWindow(argc, argv);
    platform::ProvideRuntimeFolder();
    platform::ChooseFontRenderer();
    QApplication app(argc, argv);
    LoadSpanishQtTexts(app);
    const auto os = platform::MakeSystemPlatform();
    principal window(*os);
    window.show();
    return app.exec();
}
