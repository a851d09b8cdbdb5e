// Qt's runtime folder on Linux: a normal start prints no warning about it, and a folder that is not ours is left
// alone.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/RuntimeFolder.h"

using platform::ProvideRuntimeFolder;

namespace {

// Global because Collect is a plain function handed to Qt and can reach no test object; SetUp
// clears it for each test.
QStringList warnings;

// Keeps warnings and anything more severe, and drops debug and info output.
void Collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << text;
}

// Points the temporary folder and XDG_RUNTIME_DIR where each case wants them, and puts both back afterwards.
class RuntimeFolderTest : public ::testing::Test {
protected:
    // TMPDIR points into a fresh temporary folder, so the fallback lands there. XDG_RUNTIME_DIR is
    // unset, so each test starts with no session folder named.
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        m_savedTmp = qgetenv("TMPDIR");
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        // Recorded on its own, because qgetenv returns an empty array both for an unset variable
        // and for an empty one.
        m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        warnings.clear();
        // The previous handler is kept so TearDown can put it back.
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
    // The expected path is <temp>/runtime-<name of the effective user>, under the TMPDIR that
    // SetUp chose.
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

// The folder is made with mode 0700 and Qt's RuntimeLocation agrees with it. A second call adopts
// the same folder, and neither call produces a warning.
TEST_F(RuntimeFolderTest, NoneNamedGivesQtItsOwnFallbackAndQtHasNothingToSay)
{
    platform::ProvideRuntimeFolder();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), Fallback());
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(Fallback()).constData(), &info), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits as well, so they too must be
    // clear.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), Fallback());
    // A second start finds the folder made by the first.
    qunsetenv("XDG_RUNTIME_DIR");
    platform::ProvideRuntimeFolder();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), Fallback());
    EXPECT_EQ(warnings, QStringList());
}

TEST_F(RuntimeFolderTest, TheSessionsFolderOrAFolderOpenToOthersIsLeftAlone)
{
    const QString session = temp.filePath(QStringLiteral("session"));
    ASSERT_EQ(mkdir(QFile::encodeName(session).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session));
    platform::ProvideRuntimeFolder();
    // A folder named by XDG_RUNTIME_DIR is kept as it is.
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), session);

    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(mkdir(QFile::encodeName(Fallback()).constData(), 0755), 0);
    // mkdir's mode passes through the umask, so chmod makes the folder exactly 0755. A fallback
    // folder open to others is not adopted, and XDG_RUNTIME_DIR stays unset.
    ASSERT_EQ(chmod(QFile::encodeName(Fallback()).constData(), 0755), 0);
    platform::ProvideRuntimeFolder();
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
}

}  // namespace
