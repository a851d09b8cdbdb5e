// What the report button tests share: a window whose report goes to a temporary home folder, dated by the fake
// clock, and the message a failed report shows.
#pragma once

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include "tests/window/WindowTest.h"
#include "outputs/Maker.h"
#include "outputs/ReportText.h"

class ReportButtonTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        os.ReportFolderPath = home.path();
        os.Epoch = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 5));
    }
    QString Path() const
    {
        return home.filePath(QStringLiteral("ip_macs.txt"));
    }
    // The path as messages show it, with the system's separators.
    QString ShownPath() const
    {
        return QDir::toNativeSeparators(Path());
    }
    // The closing lines, dated by the fake clock in the system's Spanish date format (Qt's own on Linux, "14/3/26";
    // the user's on Windows); the formats themselves are ReportText's tests'.
    static QByteArray Closing()
    {
        const QString date = ReportDateTime(QDateTime(QDate(2026, 3, 14), QTime(10, 0, 5)), QLocale::system());
        return QByteArray(" \r\n\r\n") + date.toUtf8() + "\r\nQuessel  ~  " + maker::WebAddress.toUtf8() + "\r\n";
    }

    QTemporaryDir home;
};

// The message for a report that could not be written names the path and the reason; nothing is opened.
inline void ExpectFailureMessage(const platform::FakePlatform& os, const QString& path)
{
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_TRUE(os.Messages[0].Text.startsWith(QStringLiteral("No he podido crear el reporte:\r\n\r\n") +
                                               QDir::toNativeSeparators(path) +
                                               QStringLiteral("\r\n\r\nMotivo: no se puede ")))
        << os.Messages[0].Text.toStdString();
    EXPECT_EQ(os.Messages[0].Title, QStringLiteral("   Vindra"));
    EXPECT_TRUE(os.Opened.empty());
}
