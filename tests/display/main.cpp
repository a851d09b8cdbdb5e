// Runs the display tests inside an offscreen application, as the window needs one.
#include <QApplication>

#include <gtest/gtest.h>

#include "app/RuntimeFolder.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ProvideRuntimeFolder();  // the build lists these tests: no warning in its output
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
