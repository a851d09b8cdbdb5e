// The report's folder on Linux: HOME, or the password database's home when HOME is missing or empty.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/linux/LinuxPlatform.h"

namespace {

// Puts HOME back as it was when the test ends, whatever the test did to it.
class HomeVariable {
public:
    HomeVariable()
    {
        if (const char* home = std::getenv("HOME"))
            m_saved = home;
    }
    ~HomeVariable()
    {
        if (m_saved)
            ::setenv("HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("HOME");
    }
    HomeVariable(const HomeVariable&) = delete;
    HomeVariable& operator=(const HomeVariable&) = delete;

private:
    std::optional<std::string> m_saved;
};

}  // namespace

TEST(ReportFolder, ComesFromThePasswordDatabaseWithoutHome)
{
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string passwordHome = user->pw_dir;
    ASSERT_NE(passwordHome, "/") << "the test needs a user whose home is not the root folder";

    struct Case {
        const char* what;
        const char* home;  // nullptr: unset
        std::string expected;
    };
    const Case cases[] = {
        {"HOME unset", nullptr, passwordHome},
        {"HOME empty", "", passwordHome},
        {"HOME set", "/srv/elsewhere", "/srv/elsewhere"},
    };
    const HomeVariable restore;
    platform::sys::LinuxPlatform os;
    for (const auto& c : cases) {
        if (c.home)
            ::setenv("HOME", c.home, 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(os.ReportFolder().toStdString(), c.expected) << c.what;
    }
}
