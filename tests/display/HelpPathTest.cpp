// The help files' paths: exactly one separator between the program's folder and the file name.
#include <gtest/gtest.h>

#include "window/HelpPath.h"

namespace {

TEST(HelpPath, JoinsWithExactlyOneSeparator)
{
    struct Case {
        const char* folder;
        const char* help;
        const char* pages;
    };
    const Case cases[] = {
        {"/opt/vindra", "/opt/vindra/vindra.chm", "/opt/vindra/ayuda/index.html"},
        {"/opt/vindra/", "/opt/vindra/vindra.chm", "/opt/vindra/ayuda/index.html"},
        {"/", "/vindra.chm", "/ayuda/index.html"},
        {"C:/", "C:/vindra.chm", "C:/ayuda/index.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpPath(QString::fromUtf8(c.folder)), QString::fromUtf8(c.help)) << c.folder;
        EXPECT_EQ(HelpPagesPath(QString::fromUtf8(c.folder)), QString::fromUtf8(c.pages)) << c.folder;
    }
}

}  // namespace
