#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A sparse file of `size` bytes (costing no disk, but its size when read) named `name`.
    QString sparse(const QString &name, qint64 size)
    {
        const QString path = m_dir.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
        EXPECT_TRUE(fd >= 0 && ::ftruncate(fd, off_t(size)) == 0) << path.toStdString();
        if (fd >= 0)
            ::close(fd);
        return path;
    }
    // A FIFO with no writer named `name`: a reader that opens it as a file waits for ever.
    QString fifo(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
        return path;
    }
    QTemporaryDir m_dir;
};
