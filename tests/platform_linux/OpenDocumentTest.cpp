// Opening a file through xdg-open, with stubs of it on PATH: its exit status, its absence and a viewer that stays.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/CrashExit.h"
#include "platform/linux/XdgOpen.h"

namespace {

class OpenDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stubs.isValid());
        m_savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(stubs.path()) + ":/usr/bin:/bin");
    }
    void TearDown() override
    {
        qputenv("PATH", m_savedPath);
    }
    void Stub(const QByteArray& body)
    {
        QFile stub(stubs.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\n" + body + "\n");
        stub.close();
        ASSERT_TRUE(stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QByteArray Asked() const
    {
        QFile asked(stubs.filePath(QStringLiteral("asked")));
        return asked.open(QIODevice::ReadOnly) ? asked.readAll().trimmed() : QByteArray("<not run>");
    }

    QTemporaryDir stubs;

private:
    QByteArray m_savedPath;
};

TEST_F(OpenDocumentTest, TheLaunchersExitStatusSaysWhetherAProgramTookTheFile)
{
    const std::pair<const char*, bool> cases[] = {
        {"exit 0", true},
        {"echo 'xdg-open: no method available' >&2; exit 3", false},
        {"exit 4", false},
        {"kill -9 $$", false},
    };
    for (const auto& [body, opened] : cases) {
        Stub(body);
        EXPECT_EQ(platform::sys::OpenWithAssociatedProgram(QStringLiteral("/opt/vindra/vindra.chm"), QString()),
                  opened)
            << body;
        EXPECT_EQ(Asked(), QByteArray("/opt/vindra/vindra.chm")) << body;
    }
}

TEST_F(OpenDocumentTest, NoLauncherOpensNothing)
{
    qputenv("PATH", QFile::encodeName(stubs.path()));
    EXPECT_FALSE(platform::sys::OpenWithAssociatedProgram(QStringLiteral("/home/ana/ip_macs.txt"), QString()));
}

// On a bare window manager xdg-open runs the viewer in the foreground: still running means a viewer is showing it.
// The stub waits on a pipe until the test lets it end, so nothing needs killing and nothing waits out the grace.
TEST_F(OpenDocumentTest, ALauncherStillRunningAfterTheGraceHasFoundItsProgram)
{
    const QByteArray fifo = QFile::encodeName(stubs.filePath(QStringLiteral("viewer-open")));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    Stub("echo $$ > \"$(dirname \"$0\")/pid\"; read line < \"$(dirname \"$0\")/viewer-open\"");
    EXPECT_TRUE(platform::sys::OpenWithAssociatedProgram(QStringLiteral("/home/ana/ip_macs.txt"), QString(), 0));
    QFile viewer(QFile::decodeName(fifo));
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));  // waits until the stub is reading
    viewer.write("closed\n");
    viewer.close();
    // The launcher left running deletes itself once it has ended; the test lets that happen, or the sanitizer
    // build reports the QProcess as leaked. Its /proc entry goes only when QProcess has reaped it.
    QFile pidFile(stubs.filePath(QStringLiteral("pid")));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const QString proc = QStringLiteral("/proc/") + QString::fromLatin1(pidFile.readAll().trimmed());
    QElapsedTimer waited;
    waited.start();
    while (QFile::exists(proc) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(QFile::exists(proc));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv)
{
    platform::ExitNonZeroOnCrash();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
