// Starts the program: the real platform and the one window.
#include <QApplication>

#include "app/SpanishQtTexts.h"
#include "platform/FontRenderer.h"
#include "platform/RuntimeFolder.h"
#include "platform/SystemPlatform.h"
#include "window/principal.h"

int main(int argc, char* argv[])
{
    platform::ProvideRuntimeFolder();
    platform::ChooseFontRenderer();
    QApplication app(argc, argv);
    LoadSpanishQtTexts(app);
    const auto os = platform::MakeSystemPlatform();
    principal window(*os);
    window.show();
    return app.exec();
}
