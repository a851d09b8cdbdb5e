// Where the Windows program looks for the card makers' registry: beside itself, wherever it was installed.
#include <gtest/gtest.h>

#include "platform/windows/CardMakerFolder.h"

using platform::win::CardMakerFolderIn;

TEST(CardMakerFolder, TheRegistryTravelsWithTheProgram)
{
    const struct {
        const char16_t* program;
        const char16_t* registry;
    } cases[] = {
        {u"C:\\Program Files\\Vindra", u"C:\\Program Files\\Vindra\\ieee-data"},
        {u"C:\\Users\\Begoña\\AppData\\Local\\Programs\\Vindra",
         u"C:\\Users\\Begoña\\AppData\\Local\\Programs\\Vindra\\ieee-data"},
        {u"E:\\", u"E:\\ieee-data"},  // a portable copy at a stick's root: no doubled separator
        {u"\\\\servidor\\programas\\vindra", u"\\\\servidor\\programas\\vindra\\ieee-data"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardMakerFolderIn(QString::fromStdU16String(c.program)), QString::fromStdU16String(c.registry));
}
