// The Windows program's card makers: the registry files that travel with it, found where the Windows room says they
// are (ieee-data beside the executable, here beside the test program), never Debian's folder, which a Windows
// machine has not (wine alone shows it through its Z: drive).
#include <gtest/gtest.h>

#include "platform/SystemPlatform.h"
#include "makers/CardMakers.h"

TEST(ShippedRegistry, TheProgramsOwnCopyNamesTheMakers)
{
    const auto os = platform::MakeSystemPlatform();
    const QString folder = os->CardMakerFolder();
    EXPECT_EQ(folder, os->ProgramFolder() + QStringLiteral("\\ieee-data"));
    EXPECT_FALSE(folder.endsWith(QStringLiteral("usr\\share\\ieee-data"), Qt::CaseInsensitive)) << folder.toStdString();

    const CardMakers makers = CardMakers::FromFolder(folder.toStdU16String());
    EXPECT_EQ(makers.MakerOf({0x00, 0x00, 0x0C, 0x12, 0x34, 0x56}), "Cisco Systems, Inc");  // MA-L, oui.csv
    EXPECT_EQ(makers.MakerOf({0x70, 0xB3, 0xD5, 0xF2, 0xF1, 0x23}), "TELEPLATFORMS");      // MA-S, oui36.csv
}
