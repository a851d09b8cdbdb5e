// Opening a file through xdg-open, with stubs of it and of xdg-mime on PATH: its exit status, its absence, a viewer
// that stays, and why nothing opened the file.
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
    // A stub of program that notes its arguments in a file named after it, then runs body.
    void Stub(const QByteArray& body, const QString& program = QStringLiteral("xdg-open"))
    {
        QFile stub(stubs.filePath(program));
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\necho \"$*\" > \"$(dirname \"$0\")/$(basename \"$0\").asked\"\n" + body + "\n");
        stub.close();
        ASSERT_TRUE(stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QByteArray Asked(const QString& program = QStringLiteral("xdg-open")) const
    {
        QFile asked(stubs.filePath(program + QStringLiteral(".asked")));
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
    Stub("echo org.kde.kchmviewer.desktop", QStringLiteral("xdg-mime"));
    for (const auto& [body, opened] : cases) {
        Stub(body);
        EXPECT_EQ(platform::sys::OpenWithAssociatedProgram(QStringLiteral("/opt/vindra/vindra.chm"), QString())
                          .Failure == platform::sys::OpenFailure::None,
                  opened)
            << body;
        EXPECT_EQ(Asked(), QByteArray("/opt/vindra/vindra.chm")) << body;
    }
}

// The remedy differs by cause: xdg-utils is missing, or the desktop has no program for the type (xdg-mime names
// none), or the one it names did not open the file. The message used to advise xdg-utils for all three.
TEST_F(OpenDocumentTest, WhyNothingOpenedTheFile)
{
    using platform::sys::OpenFailure;
    const struct {
        const char* What;
        const char* Launcher;  // the xdg-open stub's body; nullptr: no xdg-open at all
        const char* Mime;      // the xdg-mime stub's body
        OpenFailure Failure;
        const char* Program;
    } cases[] = {
        {"no xdg-open", nullptr, "echo org.gnome.gedit.desktop", OpenFailure::NoLauncher, ""},
        {"no program for the type", "exit 4", "echo", OpenFailure::NoProgram, ""},
        {"xdg-mime fails", "exit 3", "exit 1", OpenFailure::NoProgram, ""},
        {"the type's program did not open it", "exit 3", "echo org.gnome.gedit.desktop",
         OpenFailure::ProgramFailed, "org.gnome.gedit.desktop"},
        {"opened", "exit 0", "echo org.gnome.gedit.desktop", OpenFailure::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QFile::remove(stubs.filePath(QStringLiteral("xdg-open")));
        QFile::remove(stubs.filePath(QStringLiteral("xdg-mime.asked")));
        if (c.Launcher)
            Stub(c.Launcher);
        Stub(c.Mime, QStringLiteral("xdg-mime"));
        // Without the launcher nothing else is run: the stubs alone keep the system's own xdg-open out of reach.
        qputenv("PATH", QFile::encodeName(stubs.path()) + (c.Launcher ? ":/usr/bin:/bin" : ""));
        const auto attempt =
            platform::sys::OpenWithAssociatedProgram(QStringLiteral("/home/ana/ip_macs.txt"), QString());
        EXPECT_EQ(attempt.Failure, c.Failure);
        EXPECT_EQ(attempt.Program.toStdString(), c.Program);
        const bool asked = c.Launcher && c.Failure != OpenFailure::None;
        EXPECT_EQ(Asked(QStringLiteral("xdg-mime")),
                  asked ? QByteArray("query default text/plain") : QByteArray("<not run>"));
        if (c.Failure != OpenFailure::None)
            EXPECT_EQ(attempt.MimeType.toStdString(), "text/plain");
    }
}

// On a bare window manager xdg-open runs the viewer in the foreground: still running means a viewer is showing it.
// The stub waits on a pipe until the test lets it end, so nothing needs killing and nothing waits out the grace.
TEST_F(OpenDocumentTest, ALauncherStillRunningAfterTheGraceHasFoundItsProgram)
{
    const QByteArray fifo = QFile::encodeName(stubs.filePath(QStringLiteral("viewer-open")));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    Stub("echo $$ > \"$(dirname \"$0\")/pid\"; read line < \"$(dirname \"$0\")/viewer-open\"");
    EXPECT_EQ(platform::sys::OpenWithAssociatedProgram(QStringLiteral("/home/ana/ip_macs.txt"), QString(), 0).Failure,
              platform::sys::OpenFailure::None);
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
