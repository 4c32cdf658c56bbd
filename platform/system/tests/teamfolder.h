#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "childprocess.h"
#include "system/editlock.h"
#include "system/filelayer.h"

// A team's shared folder, where members save a colleague's file and the bytes go into the file
// itself: every saver and reader is a process of its own, under a user of its own.
namespace teamfolder {

using namespace std::chrono_literals;

constexpr uid_t kOwner = 12402;    // owns the file
constexpr uid_t kSaverA = 12401;   // saves it as a member of the team
constexpr uid_t kSaverB = 12404;   // saves it too
constexpr uid_t kReader = 12405;   // may read it, not write it
constexpr gid_t kTeam = 23401;     // the folder's and the file's group
constexpr auto kShortWait = 200ms; // what a process held back by the lock waits for it

struct Who {
    uid_t user;
    std::vector<gid_t> groups;
};
inline const Who kA{kSaverA, {kSaverA, kTeam}};
inline const Who kB{kSaverB, {kSaverB, kTeam}};
inline const Who kO{kOwner, {kOwner, kTeam}};
inline const Who kR{kReader, {kReader}};

inline bool become(const Who &who)
{
    return ::setgroups(who.groups.size(), who.groups.data()) == 0 &&
           ::setgid(who.groups.front()) == 0 && ::setuid(who.user) == 0;
}

inline QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline std::string saved(const QString &path, const QByteArray &bytes)
{
    QString error;
    return ctl::FileLayer::writeFile(path, bytes, &error) ? "written" : error.toStdString();
}

// Runs `body` in a child as `who`, whose lock waits last `wait`: its answer.
inline std::string as(const Who &who, const std::function<std::string()> &body,
                      std::chrono::milliseconds wait = kShortWait)
{
    return childprocess::runSwitched([&] { return become(who); },
                                     [&] {
                                         ctl::EditLock::setWaitLimit(wait);
                                         return body();
                                     })
        .value_or("<no child>");
}

// "read: " and the bytes a load gave, shortened to their start, size and digest when long.
inline std::string readOf(const QByteArray &bytes)
{
    if (bytes.size() <= 80)
        return "read: " + bytes.toStdString();
    return "read: " + bytes.left(20).toStdString() + "... (" + std::to_string(bytes.size()) +
           " bytes, " +
           QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString() + ")";
}

// What a load gave: "read: BYTES" or "refused: " and the reason, through `readBounded` (whole)
// or `readPieces` (as the text load reads).
inline std::string load(const QString &path, bool inPieces)
{
    QString error;
    QByteArray bytes;
    using ctl::FileLayer;
    const FileLayer::ReadResult result =
        inPieces ? FileLayer::readPieces(
                       path, FileLayer::kDocumentSizeLimit, 2,
                       [&](int pass, QByteArrayView piece) {
                           if (pass == FileLayer::kStartOver)
                               bytes.clear();
                           else if (pass == 1)
                               bytes += piece;
                       },
                       &error)
                 : FileLayer::readBounded(path, &bytes, FileLayer::kDocumentSizeLimit, &error);
    if (result == FileLayer::ReadResult::Read)
        return readOf(bytes);
    return "refused: " + error.toStdString();
}

// The same load in a child as `who`.
inline std::string loaded(const Who &who, const QString &path, bool inPieces)
{
    return as(who, [&] { return load(path, inPieces); });
}

// A child as `who` that runs `body` while the test goes on, its lock waits lasting `wait`.
class Running {
public:
    Running(const Who &who, const std::function<std::string()> &body,
            std::chrono::milliseconds wait = kShortWait)
    {
        int answer[2];
        if (::pipe(answer) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(answer[0]);
            if (!become(who))
                ::_exit(2);
            ctl::EditLock::setWaitLimit(wait);
            const std::string told = body();
            (void)!::write(answer[1], told.data(), told.size());
            ::_exit(0);
        }
        ::close(answer[1]);
        m_answer = answer[0];
    }
    ~Running()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_answer >= 0)
            ::close(m_answer);
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

    // True once the child has ended (its answer is then ready).
    bool ended()
    {
        if (m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_pid = -1;
        return m_pid <= 0;
    }
    // Waits for the child's end: what it answered.
    std::string answer()
    {
        std::string told;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_answer, buffer, sizeof buffer)) > 0)
            told.append(buffer, size_t(n));
        if (m_pid > 0)
            ::waitpid(m_pid, &m_status, 0);
        m_pid = -1;
        return told;
    }

private:
    pid_t m_pid = -1;
    int m_answer = -1;
    int m_status = 0;
};

// The fixture: a team folder (02775, the team's group) holding the owner's file "big.txt".
class TeamFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!childprocess::canSwitchUser())
            GTEST_SKIP() << "saving as members of a group needs the superuser";
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        m_folder = m_dir.filePath("equipe");
        ASSERT_TRUE(QDir().mkdir(m_folder));
        setFolder(0, 02775);
        m_path = m_folder + "/big.txt";
        giveOwner(m_old);
    }
    void setFolder(uid_t owner, mode_t mode)
    {
        const QByteArray folder = QFile::encodeName(m_folder);
        ASSERT_EQ(::chown(folder.constData(), owner, kTeam), 0);
        ASSERT_EQ(::chmod(folder.constData(), mode), 0);
    }
    // The owner's file, `mode` in the team's group, holding `bytes`.
    void giveOwner(const QByteArray &bytes, mode_t mode = 0664)
    {
        ASSERT_TRUE(ctl::FileLayer::writeFile(m_path, bytes));
        const QByteArray name = QFile::encodeName(m_path);
        ASSERT_EQ(::chown(name.constData(), kOwner, kTeam), 0);
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
    }
    // The journals of big.txt beside it.
    QStringList journals() const
    {
        return QDir(m_folder).entryList({".ctl~big.txt.*.journal"}, QDir::Files | QDir::Hidden);
    }
    QString journal() const
    {
        const QStringList found = journals();
        return found.size() == 1 ? m_folder + '/' + found.first() : QString();
    }
    QStringList entries() const
    {
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_path;
    const QByteArray m_old = QByteArray(300 << 10, 'O');
    const QByteArray m_a = QByteArray(200 << 10, 'A'); // shorter: a torn file keeps O's tail
    const QByteArray m_b = QByteArray(100 << 10, 'B');
};

inline const char *const kInUse = "en cours d'utilisation";

} // namespace teamfolder
