// Drives the real window inside a lab namespace: one subnet sweep, its display to the end, then the report button
// and the help button, and the report button once more for the home folder given as argument; prints what the window
// showed and opened.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "tests/lab/LabPlatform.h"
#include "window/principal.h"

namespace {

constexpr qint64 LimitMs = 200000;

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LabPlatform os;
    principal window(os);
    window.opc_ap->setChecked(true);
    window.show();

    bool scanReturned = false;
    QTimer::singleShot(0, &window, [&] {
        window.cmdMac->click();  // the whole sweep runs inside the press
        scanReturned = true;
    });

    QElapsedTimer clock;
    clock.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &window, [&] {
        if (scanReturned && !window.TimerShow->Enabled()) {
            watch.stop();
            std::printf("REPORT-BUTTON %s\n", window.cmdCopiar->isEnabled() ? "enabled" : "disabled");
            window.cmdCopiar->click();
            window.Command1->click();
            // A second home folder gets the same lists: one sweep serves both report checks.
            if (argc > 1) {
                std::printf("SECOND-HOME %s\n", argv[1]);
                std::fflush(stdout);
                qputenv("HOME", argv[1]);
                window.cmdCopiar->click();
            }
            app.exit(0);
        } else if (clock.elapsed() > LimitMs) {
            // The sweep may be suspended deep inside a pause; leaving at once is the only sure way out.
            std::printf("TIMEOUT after %lld ms\n", static_cast<long long>(clock.elapsed()));
            std::fflush(stdout);
            std::_Exit(3);
        }
    });
    watch.start(20);
    return app.exec();
}
