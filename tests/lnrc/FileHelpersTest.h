// A scratch folder for the file helpers' tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class FileHelpersTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    // Creates or truncates the file in the scratch folder and returns its path. A failed open is
    // only an EXPECT, so the test goes on.
    QString MakeFile(const QString& name, const QByteArray& content = {})
    {
        QFile f(PathOf(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }

    // Removed with everything in it when the fixture is destroyed after each test.
    QTemporaryDir m_dir;
};
