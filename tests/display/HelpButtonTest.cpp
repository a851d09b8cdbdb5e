// The help button: opens the help file beside the program, else its pages as HTML, else says what is missing.
#include <QDir>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "tests/window/WindowTest.h"
#include "outputs/Maker.h"

namespace {

// The temporary folder stands in for the program folder. Each test points os.ProgramFolderPath at
// it, and Chm() and Pages() name the two files the button looks for inside it.
class HelpButtonTest : public WindowTest {
protected:
    QString Chm() const
    {
        return folder.filePath(QStringLiteral("vindra.chm"));
    }
    QString Pages() const
    {
        return folder.filePath(QStringLiteral("ayuda/index.html"));
    }
    // The "ayuda" subfolder must exist before WriteRaw can open the page. A failed ASSERT here
    // returns only from this helper, not from the test.
    void WritePages()
    {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ayuda")));
        WriteRaw(Pages(), "<html></html>");
    }

    QTemporaryDir folder;
};

// Nothing is written to the folder, so the button opens nothing and shows one message ending in
// maker::WebAddress. The title's leading blanks are part of the expected text.
TEST_F(HelpButtonTest, AMissingHelpFileIsToldWithTheDownloadAddress)
{
    os.ProgramFolderPath = folder.path();
    window->Command1_Click();
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Text,
              QStringLiteral("No encuentro el archivo de ayuda!\r\n\r\nDescarge el programa completo de  ") +
                  maker::WebAddress);
    EXPECT_EQ(os.Messages[0].Title, QStringLiteral("  Falta un archivo"));
    EXPECT_TRUE(os.Opened.empty());
}

TEST_F(HelpButtonTest, APresentHelpFileIsOpenedWhetherOrNotTheFolderEndsInASeparator)
{
    WriteRaw(Chm(), "ITSF");
    WritePages();
    // Both spellings of the folder, with and without a trailing "/", must give the same CHM path.
    // Opened is cleared each pass, so every pass must try the CHM alone and never fall through to
    // the pages.
    for (const QString& programFolder : {folder.path(), folder.path() + QStringLiteral("/")}) {
        os.Opened.clear();
        os.ProgramFolderPath = programFolder;
        window->Command1_Click();
        EXPECT_EQ(os.Opened, std::vector<std::string>{Chm().toStdString()}) << programFolder.toStdString();
    }
    EXPECT_TRUE(os.Messages.empty());
}

// What the button tries, in order, and what it says when nothing could be opened.
TEST_F(HelpButtonTest, WhatCannotBeOpenedFallsBackToThePagesThenToAMessage)
{
    enum Files { ChmOnly, PagesOnly, Both };
    struct Case {
        const char* name;
        Files files;
        bool chmOpens;
        bool pagesOpen;
        std::vector<QString> tried;  // "chm", "pages"
        std::vector<QString> named;  // the places the message names; empty: no message
    };
    const std::vector<Case> cases = {
        {"no CHM viewer: the pages open in a browser", Both, false, true, {"chm", "pages"}, {}},
        {"no CHM file: the pages open", PagesOnly, true, true, {"pages"}, {}},
        {"nothing opens either", Both, false, false, {"chm", "pages"}, {"chm", "pages"}},
        {"no pages and no CHM viewer", ChmOnly, false, true, {"chm"}, {"chm"}},
        {"no CHM file and no browser", PagesOnly, true, false, {"pages"}, {"pages"}},
    };
    // removeRecursively deletes the folder itself, so mkpath rebuilds it before each case's files
    // are written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        if (c.files != PagesOnly)
            WriteRaw(Chm(), "ITSF");
        if (c.files != ChmOnly)
            WritePages();
        os.ProgramFolderPath = folder.path();
        os.Opened.clear();
        os.Messages.clear();
        // Unopenable lists the paths the fake refuses to open. A refused path is still recorded in
        // Opened, which is why "tried" includes it.
        os.Unopenable.clear();
        if (!c.chmOpens)
            os.Unopenable.insert(Chm().toStdString());
        if (!c.pagesOpen)
            os.Unopenable.insert(Pages().toStdString());

        window->Command1_Click();

        auto path = [&](const QString& which) { return which == QStringLiteral("chm") ? Chm() : Pages(); };
        std::vector<std::string> tried;
        for (const QString& which : c.tried)
            tried.push_back(path(which).toStdString());
        EXPECT_EQ(os.Opened, tried);
        if (c.named.empty()) {
            EXPECT_TRUE(os.Messages.empty());
            continue;
        }
        // Each named place goes on its own line with native separators. With both named, this
        // gives "\r\n<chm>\r\n<pages>", and a blank line and the platform's OpenHelp advice
        // follow.
        QString places;
        for (const QString& which : c.named)
            places += QStringLiteral("\r\n") + QDir::toNativeSeparators(path(which));
        ASSERT_EQ(os.Messages.size(), 1u);
        EXPECT_EQ(os.Messages[0].Title, QStringLiteral("   Vindra"));
        EXPECT_EQ(os.Messages[0].Text,
                  QStringLiteral("No he podido abrir la ayuda con ningún programa. Está en:\r\n") + places +
                      QStringLiteral("\r\n\r\n") + os.Advice(platform::AdviceTopic::OpenHelp));
    }
}

}  // namespace
