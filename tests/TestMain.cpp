// GoogleTest's main, after the crash guard.
#include <gtest/gtest.h>

#include "platform/CrashExit.h"

int main(int argc, char** argv)
{
    platform::ExitNonZeroOnCrash();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
