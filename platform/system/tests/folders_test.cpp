#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "system/folders.h"

using namespace ctl;

TEST(Folders, RedirectedUnderOneHomeAndEachOnItsOwn)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    EXPECT_EQ(folderPath(Folder::System), home.path() + "/system");
    EXPECT_EQ(folderPath(Folder::Config), home.path() + "/config");
    EXPECT_TRUE(QFileInfo(home.path() + "/system").isDir());
    qputenv("CONTROLRT_SYSTEM", (home.path() + "/own").toUtf8());
    EXPECT_EQ(folderPath(Folder::System), home.path() + "/own");
    qunsetenv("CONTROLRT_SYSTEM");
    qunsetenv("CONTROLRT_HOME");
}

TEST(Folders, TheTemporaryFolderIsPrivate)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    QDir().mkpath(home.path() + "/temp");
    ::chmod(QFile::encodeName(home.path() + "/temp").constData(), 0777);
    const QString temp = folderPath(Folder::Temporary);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(temp).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    qunsetenv("CONTROLRT_HOME");
}

TEST(Folders, JoiningPutsOneSeparatorAndKeepsAbsoluteNames)
{
    struct Case {
        const char *folder, *name, *joined;
    };
    const Case cases[] = {{"/a", "b.txt", "/a/b.txt"},
                          {"/a/", "b.txt", "/a/b.txt"},
                          {"", "b.txt", "b.txt"},
                          {"/a", "/c/b.txt", "/c/b.txt"},
                          {"/a", "", "/a"}};
    for (const Case &c : cases)
        EXPECT_EQ(joinPath(c.folder, c.name), QString(c.joined)) << c.folder << " + " << c.name;
}
