// A file the user may not delete, for the file helpers: made with the folder's mode and a user without root's
// rights, which only POSIX systems have.
#include <pwd.h>
#include <unistd.h>

#include <QFile>

#include <gtest/gtest.h>

#include "FileHelpersTest.h"
#include "lnrc/lnrc.h"

namespace {

// Root deletes from any folder: under root the check runs with nobody's rights, which the folder's mode binds.
// Only the effective ids change, so the saved root id brings root back afterwards.
class RightsOfNobody {
public:
    RightsOfNobody()
    {
        const passwd* nobody = getpwnam("nobody");
        m_active = geteuid() == 0 && nobody && setegid(nobody->pw_gid) == 0 && seteuid(nobody->pw_uid) == 0;
    }
    ~RightsOfNobody()
    {
        if (m_active && seteuid(0) == 0)
            setegid(0);
    }
    RightsOfNobody(const RightsOfNobody&) = delete;
    RightsOfNobody& operator=(const RightsOfNobody&) = delete;

private:
    bool m_active = false;
};

TEST_F(FileHelpersTest, UndeletableFileStaysAndGivesFalse)
{
    const QVariant path(MakeFile("locked.txt", "x"));
    // Readable and searchable by everyone, writable by no one.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    {
        const RightsOfNobody rights;
        ASSERT_NE(geteuid(), 0u) << "no user without root's rights to run the check as";
        EXPECT_TRUE(lnrc::FileExists(path));
        EXPECT_FALSE(lnrc::DeleteIfPresent(path));
    }
    EXPECT_TRUE(QFile::exists(path.toString()));
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
