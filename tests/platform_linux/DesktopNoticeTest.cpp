// The desktop notice over a private session bus (dbus-daemon --session, no desktop) and the scripted notification
// service the labs use: none there is a notice not taken; one there gets it once, from "Vindra", its text escaped
// only for a service that reads markup.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/linux/DesktopNotice.h"

namespace {

QString ServiceScript()
{
    return QStringLiteral(VINDRA_SOURCE_DIR "/tests/lab/notification_service.py");
}

TEST(DesktopNotice, ReachesTheServiceOnTheSessionBusOnceAndEscapedWhereItReadsMarkup)
{
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty() ||
        QProcess::execute("/usr/bin/python3", {"-c", "import dbus, gi"}) != 0)
        GTEST_SKIP() << "dbus-daemon or python3-dbus is not installed";
    QTemporaryDir dir;
    const QString bus = dir.filePath("bus");
    QProcess daemon;
    daemon.start("dbus-daemon", {"--session", "--address=unix:path=" + bus, "--nofork", "--print-address=1"});
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    daemon.readLine();
    // Read by the first use of the session bus, which is this test's.
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus).toUtf8());

    EXPECT_FALSE(platform::sys::ShowDesktopNotice("Vindra: cambios", "1 nuevo: impresora", 2000));

    const QString notices = dir.filePath("avisos.jsonl");
    QProcess service;
    service.start("/usr/bin/python3", {ServiceScript(), notices, "body", "body-markup"});
    ASSERT_TRUE(service.waitForReadyRead(10000));
    EXPECT_EQ(service.readLine().trimmed(), "ready");

    EXPECT_TRUE(platform::sys::ShowDesktopNotice("Vindra: cambios en 192.168.1.0/24",
                                                 "1 nuevo: <b>impresora</b> & «sala»", 5000));
    QFile file(notices);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 2);  // one notice, then the last line's end
    EXPECT_TRUE(lines[0].contains("\"app_name\": \"Vindra\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("\"summary\": \"Vindra: cambios en 192.168.1.0/24\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("\"body\": \"1 nuevo: &lt;b&gt;impresora&lt;/b&gt; &amp; «sala»\""))
        << lines[0].toStdString();

    service.kill();
    service.waitForFinished();
    daemon.kill();
    daemon.waitForFinished();
}

}  // namespace
