// GoogleTest's main inside an application, whose event queue brings the work's done back.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/CrashExit.h"

int main(int argc, char** argv)
{
    platform::ExitNonZeroOnCrash();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
