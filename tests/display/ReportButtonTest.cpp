// The report button: the file it writes byte for byte, the message that names it, and what it does on failure.
#include <QDir>
#include <QTemporaryDir>

#include "ReportButtonTest.h"
#include "TestFiles.h"

namespace {

// The file must hold four lines for the host, then the closing lines. One message names the path
// as the system writes it, and the report itself is handed to the opener.
TEST_F(ReportButtonTest, OneHostIsWrittenNamedAndOpened)
{
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    window->cmdCopiar_Click();
    // Compared as text, so a difference reads as one.
    EXPECT_EQ(ReadAll(Path()).toStdString(), (QByteArray("PcName:  OFICINA-1\r\n"
                                                         "PcIp  :  192.168.1.10\r\n"
                                                         "PcMac :  00-0C-29-3A-5B-7C\r\n"
                                                         "\r\n") +
                                              Closing())
                                                 .toStdString());
    // A second message here would mean the open was reported as failing.
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Text, QStringLiteral("El reporte se ha creado como:\r\n\r\n") + ShownPath());
    EXPECT_EQ(os.Messages[0].Title, QStringLiteral("   Vindra"));
    EXPECT_EQ(os.Opened, std::vector<std::string>{Path().toStdString()});
}

// The open is still attempted. The refusal then adds a second message after the created-as one,
// naming the path again with the OpenReport advice, and the written file is left in place.
TEST_F(ReportButtonTest, AReportNoProgramOpensIsToldWhereItIs)
{
    os.Unopenable.insert(Path().toStdString());
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    window->cmdCopiar_Click();
    EXPECT_EQ(os.Opened, std::vector<std::string>{Path().toStdString()});
    ASSERT_EQ(os.Messages.size(), 2u);
    EXPECT_EQ(os.Messages[0].Text, QStringLiteral("El reporte se ha creado como:\r\n\r\n") + ShownPath());
    EXPECT_EQ(os.Messages[1].Text,
              QStringLiteral("No he podido abrir el reporte con ningún programa. Está en:\r\n\r\n") + ShownPath() +
                  QStringLiteral("\r\n\r\nÁbralo con cualquier editor de textos. ") +
                  os.Advice(platform::AdviceTopic::OpenReport));
    EXPECT_EQ(os.Messages[1].Title, QStringLiteral("   Vindra"));
    EXPECT_TRUE(ReadAll(Path()).startsWith("PcName:  OFICINA-1\r\n"));
}

TEST_F(ReportButtonTest, TwoHostsWithAnEmptyMacReplaceAnEarlierReport)
{
    // The old file is 3000 bytes, far longer than the new report. A write that only overwrote the
    // start would leave trailing x's, and the whole-file comparison below catches that.
    WriteRaw(Path(), QByteArray(3000, 'x'));
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    // A non-ASCII name must come out as its UTF-8 bytes. The empty MAC still writes its label and
    // two blanks.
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
                                       .toUtf8() +
                                   Closing());
    // Listing hidden files too catches any temporary file left beside the report.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ip_macs.txt")});
}

// A blank at a name's end reads in the file no better than in the list: written as the list draws it, "␣". A name
// without one is written as it stands, blanks inside included.
TEST_F(ReportButtonTest, ABlankAtANamesEndIsWrittenAsTheListDrawsIt)
{
    // A trailing no-break space becomes one U+2423.
    AddRow(QStringLiteral(u"alpha-ws\u00A0"), "192.168.1.10", "00-0C-29-3A-5B-7C");
    // Here a leading plain space and two trailing Unicode blanks each turn into one U+2423, giving
    // three in all.
    AddRow(QStringLiteral(u" gamma\u3000\u2002"), "192.168.1.20", "");
    // A blank inside a name, not at either end, is written unchanged.
    AddRow(QStringLiteral(u"sala de\u00A0reuniones"), "192.168.1.30", "");
    window->cmdCopiar_Click();
    // Only the hosts are checked here, so the closing lines do not matter.
    EXPECT_TRUE(ReadAll(Path()).startsWith(QStringLiteral(u"PcName:  alpha-ws\u2423\r\n"
                                                          u"PcIp  :  192.168.1.10\r\n"
                                                          u"PcMac :  00-0C-29-3A-5B-7C\r\n"
                                                          u"\r\n"
                                                          u"PcName:  \u2423gamma\u2423\u2423\r\n"
                                                          u"PcIp  :  192.168.1.20\r\n"
                                                          u"PcMac :  \r\n"
                                                          u"\r\n"
                                                          u"PcName:  sala de\u00A0reuniones\r\n")
                                               .toUtf8()));
    // The rows keep the names as they were given.
    EXPECT_EQ(window->ListMACH->item(0)->text(), QStringLiteral(u"alpha-ws\u00A0"));
}

// Windows' Notepads read UTF-8 right only after a byte-order mark; the system says how its text files begin.
TEST_F(ReportButtonTest, TheFileIsEncodedAsTheSystemsTextFilesAre)
{
    // Each pass writes one host and then empties all three lists. Without that, the second pass
    // would write two hosts.
    for (const bool bom : {false, true}) {
        os.TextFilesWithBom = bom;
        AddRow(QStringLiteral("CAF\u00C9-\u00D1AND\u00DA"), "192.168.1.20", "00-0C-29-3A-5B-7C");
        window->cmdCopiar_Click();
        // The literal is split after the second escape. Otherwise "A" and "D" would be read as
        // more hex digits of "\x91". The byte-order mark bytes are prepended only when bom is set.
        const QByteArray expected = QByteArray(bom ? "\xEF\xBB\xBF" : "") + "PcName:  CAF\xC3\x89-\xC3\x91" "AND\xC3\x9A\r\n";
        EXPECT_TRUE(ReadAll(Path()).startsWith(expected)) << (bom ? "with" : "without") << " a byte-order mark";
        window->ListMACH->clear();
        window->ListIP->clear();
        window->ListMAC->clear();
    }
}

// A name with no address rows writes no file, shows no message and opens nothing.
TEST_F(ReportButtonTest, NoAddressesMeansNothingHappens)
{
    window->ListMACH->addItem("A");
    window->cmdCopiar_Click();
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_TRUE(os.Messages.empty());
    EXPECT_TRUE(os.Opened.empty());
}

TEST_F(ReportButtonTest, AFolderThatCannotTakeTheReportIsToldAndTheListsStay)
{
    const UnwritableFolder folder(home.path());
    // Reports now go into a folder that refuses new files. The path below is built the same way
    // ReportPath joins it.
    os.ReportFolderPath = folder.Path();
    AddRow("OFICINA-1", "192.168.1.10", "00-0C-29-3A-5B-7C");
    window->cmdCopiar_Click();

    const QString path = folder.Path() + QStringLiteral("/ip_macs.txt");
    ExpectFailureMessage(os, path);
    // A failed write leaves the rows in the lists.
    EXPECT_EQ(window->ListMACH->count(), 1);
    EXPECT_EQ(window->ListIP->count(), 1);
    // Only the permission-locked variant holds an old report. Where a plain file stands in for the
    // folder, there is nothing to compare.
    if (folder.HoldsOldReport()) {
        EXPECT_EQ(ReadAll(path), UnwritableFolder::OldReport());
    }
}

}  // namespace
