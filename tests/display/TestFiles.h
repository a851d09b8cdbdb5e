// Small file helpers for the report tests, a folder no report can be written into, and a cap on file size that
// stands in for a full disk.
#pragma once

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Caps the size of any file this process writes, as a full disk would; root is bound by it too.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = m_saved;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

// A folder inside parent that no file can be created in. Root ignores permissions, so for root it is a plain file
// standing where the folder should be; for anyone else a folder without write permission that holds an old report.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& parent)
        : m_path(parent + QStringLiteral("/unwritable")), m_locked(geteuid() != 0)
    {
        if (!m_locked) {
            WriteRaw(m_path, "x");
            return;
        }
        QDir().mkdir(m_path);
        WriteRaw(m_path + QStringLiteral("/ip_macs.txt"), OldReport());
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~UnwritableFolder()
    {
        if (m_locked)
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    QString Path() const { return m_path; }
    // The report a failed write must leave as it was; there is none in root's plain file.
    bool HoldsOldReport() const { return m_locked; }
    static QByteArray OldReport() { return "old report\r\n"; }

private:
    QString m_path;
    bool m_locked;
};
