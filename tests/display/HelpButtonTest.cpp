// The help button: opens the help file beside the program, or says it is missing.
#include <QTemporaryDir>

#include "TestFiles.h"
#include "tests/window/WindowTest.h"
#include "window/Maker.h"

namespace {

class HelpButtonTest : public WindowTest {
protected:
    QTemporaryDir folder;
};

TEST_F(HelpButtonTest, AMissingHelpFileIsToldWithTheDownloadAddress)
{
    os.ProgramFolderPath = folder.path();
    window->Command1_Click();
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Text,
              QStringLiteral("No encuentro el archivo de ayuda!\r\n\r\nDescarge el programa completo de  ") +
                  maker::WebAddress);
    EXPECT_EQ(os.Messages[0].Title, QStringLiteral("  Falta un archivo"));
    EXPECT_TRUE(os.Opened.empty());
}

TEST_F(HelpButtonTest, APresentHelpFileIsOpenedWhetherOrNotTheFolderEndsInASeparator)
{
    WriteRaw(folder.filePath(QStringLiteral("vindra.chm")), "ITSF");
    const std::string expected = folder.filePath(QStringLiteral("vindra.chm")).toStdString();
    for (const QString& programFolder : {folder.path(), folder.path() + QStringLiteral("/")}) {
        os.Opened.clear();
        os.ProgramFolderPath = programFolder;
        window->Command1_Click();
        EXPECT_EQ(os.Opened, std::vector<std::string>{expected}) << programFolder.toStdString();
    }
    EXPECT_TRUE(os.Messages.empty());
}

}  // namespace
