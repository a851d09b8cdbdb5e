// A disk that takes no more, while the report is written: the old report stays whole and the user reads why.
// The full disk is a cap on file size, which only Linux has.
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FileSizeCap.h"
#include "ReportButtonTest.h"
#include "TestFiles.h"

#include "outputs/ReportFile.h"

namespace {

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

TEST(WriteReportFile, TheReasonForAFullDiskIsInSpanish)
{
    QTemporaryDir dir;
    QString reason;
    {
        FileSizeCap cap(16);
        reason = WriteReportFile(dir.filePath(QStringLiteral("ip_macs.txt")), QByteArray(4096, 'n'));
    }
    EXPECT_EQ(reason, QStringLiteral("no se puede escribir en el archivo (el archivo supera el tamaño permitido)"));
}

TEST_F(ReportButtonTest, ARunOutOfRoomKeepsTheOldReportWhole)
{
    WriteRaw(Path(), "old report\r\n");
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    {
        FileSizeCap cap(32);
        window->cmdCopiar_Click();
    }
    ExpectFailureMessage(os, Path());
    EXPECT_EQ(ReadAll(Path()), QByteArray("old report\r\n"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ip_macs.txt")});
}

}  // namespace
