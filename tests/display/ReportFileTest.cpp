// Writing the report file: the new report replaces the old one whole, or the old one stays as it was.
#include <functional>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestFiles.h"

#include "outputs/ReportFile.h"

namespace {

TEST(ReportPath, LivesInTheHomeFolder)
{
    // A trailing separator on the folder is not doubled.
    EXPECT_EQ(ReportPath(QStringLiteral("/home/ana")), QStringLiteral("/home/ana/ip_macs.txt"));
    EXPECT_EQ(ReportPath(QStringLiteral("/root/")), QStringLiteral("/root/ip_macs.txt"));
}

TEST(WriteReportFile, ReplacesTheOldReportWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ip_macs.txt"));
    // The old 5000-byte file dwarfs the 5-byte new one, so any leftover tail would show.
    WriteRaw(path, QByteArray(5000, 'x'));
    // An empty reason means success.
    EXPECT_EQ(WriteReportFile(path, "new\r\n"), QString());
    EXPECT_EQ(ReadAll(path), QByteArray("new\r\n"));
    // Hidden files are listed too, so a temporary file left behind fails the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ip_macs.txt")});
}

// Only the prefix is checked, because the cause differs between a locked folder and a plain file
// standing in its place.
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

// What stops the report, as the user reads it: the step and the system's cause, in Spanish.
TEST(WriteReportFile, TheReasonNamesTheCauseInSpanish)
{
    struct Case {
        const char* name;
        // Each case builds its obstacle inside a fresh temporary folder and returns the path to
        // write.
        std::function<QString(const QTemporaryDir&)> prepare;  // gives the report's path
        QString reason;
    };
    const Case cases[] = {
        {"missing folder", [](const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("none/ip_macs.txt")); },
         QStringLiteral("no se puede crear el archivo (la carpeta no existe)")},
        {"a file where the folder should be",
         [](const QTemporaryDir& dir) {
             WriteRaw(dir.filePath(QStringLiteral("plain")), "x");
             return dir.filePath(QStringLiteral("plain/ip_macs.txt"));
         },
         QStringLiteral("no se puede crear el archivo (una parte de la ruta no es una carpeta)")},
        {"a folder where the report should be",
         [](const QTemporaryDir& dir) {
             // A directory sits at the report's exact path.
             QDir(dir.path()).mkdir(QStringLiteral("ip_macs.txt"));
             return dir.filePath(QStringLiteral("ip_macs.txt"));
         },
         QStringLiteral("no se puede crear el archivo (en su lugar hay una carpeta)")},
        {"a folder with files where the report should be",
         [](const QTemporaryDir& dir) {
             // A directory that is not empty must give the same reason as an empty one. Its
             // contents are left for QTemporaryDir to remove.
             QDir(dir.path()).mkpath(QStringLiteral("ip_macs.txt/inside"));
             WriteRaw(dir.filePath(QStringLiteral("ip_macs.txt/kept")), "x");
             return dir.filePath(QStringLiteral("ip_macs.txt"));
         },
         QStringLiteral("no se puede crear el archivo (en su lugar hay una carpeta)")},
    };
    // A fresh folder per case keeps one case's obstacle out of the next. 4096 bytes is the payload
    // the other reason tests write.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = c.prepare(dir);
        EXPECT_EQ(WriteReportFile(path, QByteArray(4096, 'n')), c.reason) << c.name;
    }
}

}  // namespace
