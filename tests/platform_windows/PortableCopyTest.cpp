// Where the program keeps its data on Windows: the portable copy beside itself or nowhere, an installed copy in the
// profile's local application data; and the probe of whether the portable copy's folder can be written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/windows/PortableCopy.h"

using platform::win::DataFolderFor;

TEST(PortableCopy, ThePortableCopyKeepsItsDataBesideItselfOrNowhere)
{
    const std::optional<QString> profile = QStringLiteral("C:\\Users\\Ana\\AppData\\Local");
    const struct {
        const char* What;
        const char* Program;
        bool Portable;
        bool Writable;
        std::optional<QString> LocalAppData;
        const char* Folder;
    } cases[] = {
        {"portable, its folder writable", "C:\\Portable\\Vindra", true, true, profile, "C:\\Portable\\Vindra\\datos"},
        {"portable at a drive's root", "E:\\", true, true, profile, "E:\\datos"},
        // Never the profile instead: deleting the portable folder must leave nothing of it on the PC.
        {"portable on a read-only stick", "E:\\Vindra", true, false, profile, ""},
        {"installed", "C:\\Program Files\\Vindra", false, false, profile, "C:\\Users\\Ana\\AppData\\Local\\Vindra"},
        {"installed, its folder writable all the same", "C:\\Vindra", false, true, profile,
         "C:\\Users\\Ana\\AppData\\Local\\Vindra"},
        {"installed, no local application data", "C:\\Program Files\\Vindra", false, false, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(DataFolderFor(QString::fromUtf8(c.Program), c.Portable, c.Writable, c.LocalAppData).toStdString(),
                  c.Folder);
    }
}

TEST(PortableCopy, TheWriteProbeMakesTheFolderAndLeavesNoFileBehind)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("Vindra/datos"));
    EXPECT_TRUE(platform::win::CanWriteIn(folder));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // A folder that cannot be made (its parent is a file) cannot be written.
    QFile file(root.filePath(QStringLiteral("archivo")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(platform::win::CanWriteIn(root.filePath(QStringLiteral("archivo/datos"))));
}
