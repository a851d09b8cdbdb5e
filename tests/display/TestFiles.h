// Small file helpers for the report tests and a folder no report can be written into.
#pragma once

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

// A folder inside parent that no file can be created in: a folder without write permission that holds an old
// report where permissions hold; where they do not (root, and Windows, where a folder's read-only flag does not
// stop new files), a plain file standing where the folder should be.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& parent)
        : m_path(parent + QStringLiteral("/unwritable"))
    {
        QDir().mkdir(m_path);
        WriteRaw(m_path + QStringLiteral("/ip_macs.txt"), OldReport());
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(m_path + QStringLiteral("/probe"));
        m_locked = !probe.open(QIODevice::WriteOnly);
        if (m_locked)
            return;
        probe.close();
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(m_path).removeRecursively();
        WriteRaw(m_path, "x");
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
    bool m_locked = false;
};
