// Pause, FindLast and the file helpers.
#include "lnrc/lnrc.h"

#include <QFile>
#include <QFileInfo>

namespace lnrc {

void Pause(platform::Platform& os, double ms)
{
    // A monotonic clock: the wait ends once the time has passed, midnight or not.
    const double start = os.MonotonicMs();
    for (;;) {
        const double remaining = start + ms - os.MonotonicMs();
        if (remaining <= 0 || Closing)
            return;
        os.WaitForEvents(remaining);
    }
}

std::int32_t FindLast(const QString& text, const QString& find, std::int32_t start, std::int32_t compareMode)
{
    if (text.isEmpty())
        return 0;
    if (find.size() > text.size())
        return 0;
    const std::int32_t last = static_cast<std::int32_t>(text.size() - find.size() + 1);
    if (start < 1 || start > last)
        start = last;
    if (find.isEmpty())
        return start;
    const Qt::CaseSensitivity cs = compareMode == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (std::int32_t pos = start; pos >= 1; --pos)
        if (QStringView(text).mid(pos - 1, find.size()).compare(find, cs) == 0)
            return pos;
    return 0;
}

bool FileExists(const QVariant& path)
{
    if (path.isNull() || !path.canConvert<QString>())
        return false;
    const QString text = path.toString();
    if (text.isEmpty())
        return false;
    // The length of a regular file can be read; a folder has no length to read.
    return QFileInfo(text).isFile();
}

bool DeleteIfPresent(const QVariant& path)
{
    if (!FileExists(path))
        return true;
    return QFile::remove(path.toString());
}

}  // namespace lnrc
