// Names Qt's own fallback runtime folder in XDG_RUNTIME_DIR when the environment has none.
#include "platform/RuntimeFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace platform {

void ProvideRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t uid = geteuid();
    const passwd* user = getpwuid(uid);
    const QByteArray name = user ? QByteArray(user->pw_name) : QByteArray::number(uid);
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" + name;
    mkdir(folder.constData(), 0700);  // when it is there already, the checks below decide
    struct stat info {};
    if (lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid ||
        (info.st_mode & 07777) != 0700)
        return;
    qputenv("XDG_RUNTIME_DIR", folder);
}

}  // namespace platform
