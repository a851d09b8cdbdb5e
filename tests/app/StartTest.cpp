// Start-up: a normal start prints no warning about Qt's runtime folder, and Qt's own buttons read in Spanish.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/RuntimeFolder.h"
#include "app/SpanishQtTexts.h"
#include "platform/CrashExit.h"

namespace {

QStringList warnings;

void Collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << text;
}

// Points the temporary folder and XDG_RUNTIME_DIR where each case wants them, and puts both back afterwards.
class RuntimeFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        m_savedTmp = qgetenv("TMPDIR");
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        warnings.clear();
        m_savedHandler = qInstallMessageHandler(Collect);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_savedHandler);
        qputenv("TMPDIR", m_savedTmp);
        if (m_hadRuntime)
            qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString Fallback() const
    {
        const passwd* user = getpwuid(geteuid());
        return temp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name));
    }

    QTemporaryDir temp;

private:
    QByteArray m_savedTmp;
    QByteArray m_savedRuntime;
    bool m_hadRuntime = false;
    QtMessageHandler m_savedHandler = nullptr;
};

TEST_F(RuntimeFolderTest, NoneNamedGivesQtItsOwnFallbackAndQtHasNothingToSay)
{
    ProvideRuntimeFolder();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), Fallback());
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(Fallback()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), Fallback());
    // A second start finds the folder made by the first.
    qunsetenv("XDG_RUNTIME_DIR");
    ProvideRuntimeFolder();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), Fallback());
    EXPECT_EQ(warnings, QStringList());
}

TEST_F(RuntimeFolderTest, TheSessionsFolderOrAFolderOpenToOthersIsLeftAlone)
{
    const QString session = temp.filePath(QStringLiteral("session"));
    ASSERT_EQ(mkdir(QFile::encodeName(session).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session));
    ProvideRuntimeFolder();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), session);

    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(mkdir(QFile::encodeName(Fallback()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Fallback()).constData(), 0755), 0);
    ProvideRuntimeFolder();
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
}

TEST(SpanishQtTexts, StandardButtonsReadInSpanish)
{
    ASSERT_TRUE(LoadSpanishQtTexts(*QCoreApplication::instance()))
        << "qtbase_es.qm missing: install qt6-translations-l10n";
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("Aceptar"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
}

}  // namespace

int main(int argc, char** argv)
{
    platform::ExitNonZeroOnCrash();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ProvideRuntimeFolder();  // the build lists these tests: no warning in its output
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
