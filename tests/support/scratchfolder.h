#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A test whose files live in a temporary folder that goes with the test.
class ScratchFolderTest : public ::testing::Test {
protected:
    // Writes `bytes` to `name` in the folder; the file's path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};
