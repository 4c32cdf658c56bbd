#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "system/filefaults.h"

using namespace ctl;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(FileLayer, AFailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("note.rtf");
    ASSERT_TRUE(FileLayer::writeFile(path, "old"));

    FileLayer::setFaultHook([&](FileLayer::Operation op, const QString &p) {
        return op == FileLayer::Operation::Write && p == path;
    });
    QString error;
    EXPECT_FALSE(FileLayer::writeFile(path, "new", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), "old");
    FileLayer::setFaultHook({});

    // A folder where the file's folder should be: the write fails whoever runs it.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(FileLayer::writeFile(dir.filePath("blocked/x.txt"), "x"));

    EXPECT_TRUE(FileLayer::writeFile(path, "new"));
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left behind
}

TEST(FileLayer, ReadOnlyComesFromTheModeBits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.txt");
    ASSERT_TRUE(FileLayer::writeFile(path, "x"));
    EXPECT_FALSE(FileLayer::isReadOnly(path));
    ASSERT_TRUE(FileLayer::setReadOnly(path, true));
    EXPECT_TRUE(FileLayer::isReadOnly(path));
    EXPECT_FALSE(FileLayer::removeFile(path)); // refused even for the superuser
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(FileLayer::removeFile(path, true));
    EXPECT_FALSE(QFile::exists(path));
}
