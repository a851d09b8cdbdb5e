// The scheduled scan on Linux: the user units written into a scratch home, replaced rather than added to, checked by
// systemd's own verifier, and the user manager's steps as the runner saw them (no user manager is touched).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/linux/UserTimer.h"

namespace {

using platform::ProgramRun;
using platform::sys::UnitArgument;

// Each argument comes back wrapped in double quotes, whatever it holds. A percent sign is doubled
// and a dollar sign is doubled. A quote or backslash gets a backslash before it, and a newline is
// written as the two characters \n. An empty argument still comes back as "", so it stays one
// argument.
TEST(UnitArgument, EachArgumentStaysOneAsTyped)
{
    const struct {
        QString Given, Written;
    } cases[] = {
        {"--recorrer", "\"--recorrer\""},
        {"/home/ana/mis datos/último.json", "\"/home/ana/mis datos/último.json\""},
        {"100%.csv", "\"100%%.csv\""},            // not a specifier
        {"$HOME/a.json", "\"$$HOME/a.json\""},    // not a variable
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nbreak", "\"line\\nbreak\""},      // one line of the file
        {"", "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitArgument(c.Given), c.Written) << c.Given.toStdString();
}

// A scratch home for every case. Each command the code under test would run is recorded in ran and
// answered with answer, so no user manager is ever reached.
class UserTimer : public ::testing::Test {
protected:
    // The user unit folder inside the scratch home, passed to SetUserTimer, DescribeUserTimer and
    // RemoveUserTimer.
    QString Folder() const { return home.filePath(".config/systemd/user"); }
    QString Read(const QString& name) const
    {
        QFile file(QDir(Folder()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
    // The lambda captures this, so it must not outlive the fixture. Each call is recorded as the
    // program and its arguments joined by spaces, which is the form the EXPECT_EQ checks on ran
    // compare against.
    platform::sys::RunTool Runner()
    {
        return [this](const QString& program, const QStringList& arguments) {
            ran << program + u' ' + arguments.join(u' ');
            return answer;
        };
    }
    // systemd's verifier on the files as written, in the scratch home: empty when it finds nothing to say.
    QString Verified() const
    {
        QProcess verify;
        // HOME and XDG_CONFIG_HOME point at the scratch home, so the verifier reads the units
        // written there rather than the real user's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        QDir().mkpath(home.filePath("run"));
        QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
        verify.setProcessEnvironment(environment);
        // Warnings on either stream are read into one text, so any complaint makes the result
        // non-empty.
        verify.setProcessChannelMode(QProcess::MergedChannels);
        verify.start("systemd-analyze", {"--user", "verify", QDir(Folder()).filePath("vindra-programado.timer"),
                                         QDir(Folder()).filePath("vindra-programado.service")});
        // A verifier that hangs yields text, which fails the comparison with "" instead of
        // passing.
        if (!verify.waitForFinished(60000))
            return "systemd-analyze did not finish";
        const QString said = QString::fromUtf8(verify.readAll());
        // A failing exit is prefixed with its code, so a failure with no output still fails the
        // test.
        return verify.exitCode() == 0 ? said : "exit " + QString::number(verify.exitCode()) + ": " + said;
    }

    QTemporaryDir home;
    QStringList ran;
    // Success by default. A case that assigns another answer makes every later step receive it.
    ProgramRun answer{true, false, 0, false};
};

// The fourth argument is true on the first call and false on the second. Only the false call's
// text is expected to mention loginctl enable-linger.
TEST_F(UserTimer, SettingWritesTwoUnitsTheVerifierAcceptsAndSettingAgainReplacesThem)
{
    const QString program = "/bin/true";
    const auto first = platform::sys::SetUserTimer(Folder(), program, {15, {"--recorrer", "--avisar", "--salida",
                                                                            "/tmp/mis datos/100%.json"}},
                                                   true, Runner());
    EXPECT_TRUE(first.Done) << first.Text.toStdString();
    EXPECT_EQ(ran, (QStringList{"systemctl --user daemon-reload", "systemctl --user enable vindra-programado.timer",
                                "systemctl --user restart vindra-programado.timer"}));
    EXPECT_TRUE(Read("vindra-programado.service")
                    .contains("\nExecStart=\"/bin/true\" \"--recorrer\" \"--avisar\" \"--salida\" "
                              "\"/tmp/mis datos/100%%.json\"\n"));
    EXPECT_TRUE(Read("vindra-programado.timer").contains("\nOnUnitActiveSec=15min\n"));
    EXPECT_FALSE(first.Text.contains("loginctl"));  // lingering already

    ran.clear();
    const auto second = platform::sys::SetUserTimer(Folder(), program, {30, {"--vecindario"}}, false, Runner());
    EXPECT_TRUE(second.Done);
    // Still exactly two files after the second call: the units were replaced, not added to.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), (QStringList{"vindra-programado.service", "vindra-programado.timer"}));
    EXPECT_TRUE(Read("vindra-programado.timer").contains("\nOnUnitActiveSec=30min\n"));
    EXPECT_EQ(Read("vindra-programado.service").count("ExecStart="), 1);
    EXPECT_TRUE(Read("vindra-programado.service").contains("\nExecStart=\"/bin/true\" \"--vecindario\"\n"));
    EXPECT_TRUE(second.Text.contains("loginctl enable-linger"));
    EXPECT_EQ(ran.size(), 3);

    // Verification comes last, so skipping it when the tool is absent still keeps every
    // expectation above.
    if (QStandardPaths::findExecutable("systemd-analyze").isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed: the units were not verified";
    EXPECT_EQ(Verified(), "");
}

TEST_F(UserTimer, WithoutAUserManagerTheFilesStayAndTheUserIsToldHowToStartThem)
{
    // Exit code 1 makes the first step, daemon-reload, fail.
    answer = {true, false, 1, false};
    const auto set = platform::sys::SetUserTimer(Folder(), "/bin/true", {15, {"--recorrer"}}, true, Runner());
    EXPECT_FALSE(set.Done);
    // The reply tells the user which command starts the timer by hand.
    EXPECT_TRUE(set.Text.contains("systemctl --user enable --now vindra-programado.timer")) << set.Text.toStdString();
    EXPECT_EQ(ran.size(), 1);  // nothing after the step that failed
    EXPECT_TRUE(QFile::exists(QDir(Folder()).filePath("vindra-programado.timer")));

    answer = {true, false, 0, false};
    // The units are read back from disk, so the interval and command from the failed set still
    // show.
    const auto told = platform::sys::DescribeUserTimer(Folder(), Runner());
    EXPECT_TRUE(told.Text.startsWith("Programado cada 15min: \"/bin/true\" \"--recorrer\"\n")) << told.Text.toStdString();
    ran.clear();
    const auto removed = platform::sys::RemoveUserTimer(Folder(), Runner());
    EXPECT_TRUE(removed.Done);
    EXPECT_EQ(ran, (QStringList{"systemctl --user disable --now vindra-programado.timer",
                                "systemctl --user daemon-reload"}));
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{});
    // A second removal finds no files and says nothing was scheduled.
    EXPECT_EQ(platform::sys::RemoveUserTimer(Folder(), Runner()).Text, "No había nada programado.\n");
    EXPECT_TRUE(platform::sys::DescribeUserTimer(Folder(), Runner()).Text.startsWith("No hay nada programado"));
}

}  // namespace
