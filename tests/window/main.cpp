// The window needs an application object; the tests run offscreen.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/RuntimeFolder.h"
#include "platform/CrashExit.h"

int main(int argc, char** argv)
{
    platform::ExitNonZeroOnCrash();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ProvideRuntimeFolder();  // ctest lists these tests first: no warning in its output
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Closing a test's window must not end the application the other tests still need.
    app.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
