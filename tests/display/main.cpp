// Runs the display tests inside an offscreen application, as the window needs one, in a Spanish locale.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/RuntimeFolder.h"
#include "platform/CrashExit.h"

int main(int argc, char** argv)
{
    platform::ExitNonZeroOnCrash();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ProvideRuntimeFolder();  // the build lists these tests: no warning in its output
    // The report's date line follows the system locale: the tests fix it to the one the window speaks.
    qputenv("LC_ALL", "es_ES.UTF-8");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
