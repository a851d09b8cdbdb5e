// The report button: the file it writes byte for byte, the message that names it, and what it does on failure.
#include <QDir>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "tests/window/WindowTest.h"
#include "window/Maker.h"

namespace {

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
    // The closing lines, dated by the fake clock in the tests' Spanish locale.
    static QByteArray Closing()
    {
        return QByteArray(" \r\n\r\n14/3/26 10:00:05\r\nQuessel  ~  ") + maker::WebAddress.toUtf8() + "\r\n";
    }

    QTemporaryDir home;
};

TEST_F(ReportButtonTest, OneHostIsWrittenNamedAndOpened)
{
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    window->cmdCopiar_Click();
    EXPECT_EQ(ReadAll(Path()), QByteArray("PcName:  OFICINA-1\r\n"
                                          "PcIp  :  192.168.1.10\r\n"
                                          "PcMac :  00-0C-29-3A-5B-7C\r\n"
                                          "\r\n") +
                                   Closing());
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Text, QStringLiteral("El reporte se ha creado como:\r\n\r\n") + Path());
    EXPECT_EQ(os.Messages[0].Title, QStringLiteral("   Vindra"));
    EXPECT_EQ(os.Opened, std::vector<std::string>{Path().toStdString()});
}

TEST_F(ReportButtonTest, AReportNoProgramOpensIsToldWhereItIs)
{
    os.Unopenable.insert(Path().toStdString());
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    window->cmdCopiar_Click();
    EXPECT_EQ(os.Opened, std::vector<std::string>{Path().toStdString()});
    ASSERT_EQ(os.Messages.size(), 2u);
    EXPECT_EQ(os.Messages[0].Text, QStringLiteral("El reporte se ha creado como:\r\n\r\n") + Path());
    EXPECT_EQ(os.Messages[1].Text,
              QStringLiteral("No he podido abrir el reporte con ningún programa. Está en:\r\n\r\n") + Path() +
                  QStringLiteral("\r\n\r\nÁbralo con cualquier editor de textos. Para que se abra desde aquí, "
                                 "instale el paquete xdg-utils y un editor de textos."));
    EXPECT_EQ(os.Messages[1].Title, QStringLiteral("   Vindra"));
    EXPECT_TRUE(ReadAll(Path()).startsWith("PcName:  OFICINA-1\r\n"));
}

TEST_F(ReportButtonTest, TwoHostsWithAnEmptyMacReplaceAnEarlierReport)
{
    WriteRaw(Path(), QByteArray(3000, 'x'));
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    AddRow(QStringLiteral("CAF\u00C9-2"), "192.168.1.20", "");
    window->cmdCopiar_Click();
    EXPECT_EQ(ReadAll(Path()), QStringLiteral("PcName:  OFICINA-1\r\n"
                                              "PcIp  :  192.168.1.10\r\n"
                                              "PcMac :  00-0C-29-3A-5B-7C\r\n"
                                              "\r\n"
                                              "PcName:  CAF\u00C9-2\r\n"
                                              "PcIp  :  192.168.1.20\r\n"
                                              "PcMac :  \r\n"
                                              "\r\n")
                                       .toLocal8Bit() +
                                   Closing());
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ip_macs.txt")});
}

TEST_F(ReportButtonTest, NoAddressesMeansNothingHappens)
{
    window->ListMACH->addItem("A");
    window->cmdCopiar_Click();
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_TRUE(os.Messages.empty());
    EXPECT_TRUE(os.Opened.empty());
}

// The message for a report that could not be written names the path and the reason; nothing is opened.
void ExpectFailureMessage(const platform::FakePlatform& os, const QString& path)
{
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_TRUE(os.Messages[0].Text.startsWith(QStringLiteral("No he podido crear el reporte:\r\n\r\n") + path +
                                               QStringLiteral("\r\n\r\nMotivo: no se puede ")))
        << os.Messages[0].Text.toStdString();
    EXPECT_EQ(os.Messages[0].Title, QStringLiteral("   Vindra"));
    EXPECT_TRUE(os.Opened.empty());
}

TEST_F(ReportButtonTest, AFolderThatCannotTakeTheReportIsToldAndTheListsStay)
{
    const UnwritableFolder folder(home.path());
    os.ReportFolderPath = folder.Path();
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    window->cmdCopiar_Click();

    const QString path = folder.Path() + QStringLiteral("/ip_macs.txt");
    ExpectFailureMessage(os, path);
    EXPECT_EQ(window->ListMACH->count(), 1);
    EXPECT_EQ(window->ListIP->count(), 1);
    if (folder.HoldsOldReport()) {
        EXPECT_EQ(ReadAll(path), UnwritableFolder::OldReport());
    }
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
