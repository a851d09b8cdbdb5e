// The probes run on Qt Core alone, as the command line runs them.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/RuntimeFolder.h"
#include "platform/CrashExit.h"

int main(int argc, char** argv)
{
    platform::ExitNonZeroOnCrash();
    platform::ProvideRuntimeFolder();  // ctest lists these tests first: no warning in its output
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
