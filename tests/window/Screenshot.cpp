// Renders the window in the middle of a sweep, with a few rows, to a PNG file: window_screenshot out.png
#include <cstdio>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "platform/fake/FakePlatform.h"
#include "window/principal.h"

int main(int argc, char** argv)
{
    // Needs an output path, and an optional second argument "idle" skips the sample rows. Exit
    // code 2 marks a usage error, kept apart from 1 for a file that could not be written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png [idle]\n", argv[0]);
        return 2;
    }
    // Renders without a display by default, but a platform already set in the environment is kept;
    // it has to be set before QApplication is built, because construction picks the platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::FakePlatform os;
    principal window(os);

    const bool idle = argc > 2 && QString(argv[2]) == "idle";
    // Row i of each of the three lists belongs to one host, so the lists are filled in step; the
    // selected row, the AP option, the address label and the stop icon make the window look
    // mid-sweep.
    if (!idle) {
        const char* rows[][3] = {{"Router/AP", "192.168.1.1", "00-1A-2B-3C-4D-5E"},
                                 {"scanner", "192.168.1.7", "AA-BB-CC-00-01-02"},
                                 {"impresora-2", "192.168.1.23", "3C-52-82-10-AF-09"},
                                 {"nas.lan", "192.168.1.40", "00-11-32-9E-44-C1"}};
        for (const auto& row : rows) {
            window.ListMACH->addItem(row[0]);
            window.ListIP->addItem(row[1]);
            window.ListMAC->addItem(row[2]);
        }
        window.ListIP->setCurrentRow(2);
        window.opc_ap->setChecked(true);
        window.lblIP->setText("192.168.1.57");
        window.lblIP->show();
        window.cmdMac->setIcon(window.bparaPicture);
        window.cmdCopiar->setEnabled(true);
    }
    window.show();
    QApplication::processEvents();
    // grab renders the window into a pixmap, and save picks the image format from the file suffix,
    // so "out.png" gives a PNG.
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
