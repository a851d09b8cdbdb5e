// Starts the program: the real platform and the one window.
#include <QApplication>

#include "platform/linux/LinuxPlatform.h"
#include "window/principal.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::LinuxPlatform os;
    principal window(os);
    window.show();
    return app.exec();
}
