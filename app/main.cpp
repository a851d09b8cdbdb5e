// Starts the program: the real platform and the one window.
#include <QApplication>

#include "platform/SystemPlatform.h"
#include "window/principal.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const auto os = platform::MakeSystemPlatform();
    principal window(*os);
    window.show();
    return app.exec();
}
