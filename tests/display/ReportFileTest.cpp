// Writing the report file: the new report replaces the old one whole, or the old one stays as it was.
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestFiles.h"

#include "window/ReportFile.h"

namespace {

TEST(ReportPath, LivesInTheHomeFolder)
{
    EXPECT_EQ(ReportPath(QStringLiteral("/home/ana")), QStringLiteral("/home/ana/ip_macs.txt"));
    EXPECT_EQ(ReportPath(QStringLiteral("/root/")), QStringLiteral("/root/ip_macs.txt"));
}

TEST(WriteReportFile, ReplacesTheOldReportWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ip_macs.txt"));
    WriteRaw(path, QByteArray(5000, 'x'));
    EXPECT_EQ(WriteReportFile(path, "new\r\n"), QString());
    EXPECT_EQ(ReadAll(path), QByteArray("new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ip_macs.txt")});
}

TEST(WriteReportFile, AWriteThatRunsOutOfRoomKeepsTheOldReport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ip_macs.txt"));
    WriteRaw(path, "old report\r\n");
    QString reason;
    {
        FileSizeCap cap(16);
        reason = WriteReportFile(path, QByteArray(4096, 'n'));
    }
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("old report\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ip_macs.txt")});
}

TEST(WriteReportFile, AFolderThatCannotTakeTheFileGivesAReason)
{
    QTemporaryDir dir;
    const UnwritableFolder folder(dir.path());
    const QString path = folder.Path() + QStringLiteral("/ip_macs.txt");
    const QString reason = WriteReportFile(path, "new\r\n");
    EXPECT_TRUE(reason.startsWith(QStringLiteral("no se puede crear el archivo"))) << reason.toStdString();
    if (folder.HoldsOldReport()) {
        EXPECT_EQ(ReadAll(path), UnwritableFolder::OldReport());
    }
}

}  // namespace
