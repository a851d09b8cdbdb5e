// The help file's path: exactly one separator between the program's folder and the file name.
#include <gtest/gtest.h>

#include "window/HelpPath.h"

namespace {

TEST(HelpPath, JoinsWithExactlyOneSeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/vindra", "/opt/vindra/vindra.chm"},
        {"/opt/vindra/", "/opt/vindra/vindra.chm"},
        {"/", "/vindra.chm"},
    };
    for (const auto& [folder, path] : cases)
        EXPECT_EQ(HelpPath(QString::fromUtf8(folder)), QString::fromUtf8(path)) << folder;
}

}  // namespace
