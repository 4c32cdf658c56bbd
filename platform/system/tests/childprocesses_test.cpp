/*
 * Tests ChildProcesses. The cases cover starting programs with arguments passed unchanged, exit
 * codes, and ending a child (by terminating, then killing). They also cover finding children by
 * title without touching unrelated processes, children outliving the widget that started them, and
 * callbacks run when a child ends. The fixture's `script` runs text through /bin/sh -c, where the
 * next argument becomes $0; the tests use this to hand paths to the script. Unattended mode is on,
 * so each start is also recorded as a shown entry.
 */
#include <QProcess>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "forms/unattended.h"
#include "scratchfolder.h"
#include "system/childprocesses.h"

using namespace ctl;

namespace {

class ChildProcessesTest : public ScratchFolderTest {
protected:
    // Starts a shell script; `$0` in it is `zero`.
    ChildProcesses::Handle script(const QString &text, const QString &zero = QStringLiteral("sh"),
                                  const QString &title = QStringLiteral("script"))
    {
        QString error;
        const auto h = ChildProcesses::start("/bin/sh", {"-c", text, zero}, title, &error);
        // EXPECT rather than ASSERT, since gtest's ASSERT only works in functions returning void.
        // A zero handle then fails the test's later checks.
        EXPECT_NE(h, 0) << error.toStdString();
        return h;
    }
};

} // namespace

TEST_F(ChildProcessesTest, ArgumentsArriveUnchangedAndTheStartIsRecorded)
{
    ASSERT_TRUE(Unattended::enabled());
    Unattended::clearShown();
    const QString out = m_dir.filePath("args");
    const QString trap = m_dir.filePath("pwned");
    // Arguments a shell would split, expand or run: a command substitution that would create the
    // trap file, a glob, an empty argument, separators and redirections.
    const QStringList arguments = {
        "deux mots", "\"guillemets\"", "'apostrophes'", "$(touch " + trap + ")", "*", "a\\b",
        "",          "point;virgule",  "é | > <"};
    // The script prints each argument on its own line into $0, which is `out`. The arguments after
    // `out` become $1 onward.
    const QStringList all = QStringList{"-c", "printf '%s\\n' \"$@\" > \"$0\"", out} + arguments;
    QString error;
    const auto h = ChildProcesses::start("sh", all, "Sonde", &error); // found in PATH
    ASSERT_NE(h, 0) << error.toStdString();
    ASSERT_TRUE(ChildProcesses::waitForExit(h));
    EXPECT_EQ(ChildProcesses::exitCode(h), 0);

    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList received = QString::fromUtf8(f.readAll()).split(u'\n');
    // `split` leaves an empty last item after the final newline; the empty argument in the middle
    // stays.
    received.removeLast(); // after the last line end
    EXPECT_EQ(received, arguments);
    EXPECT_FALSE(QFile::exists(trap));

    const QList<Shown> shown = Unattended::shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, "process");
    EXPECT_EQ(shown[0].title, "Sonde");
    EXPECT_EQ(shown[0].prompt, "sh");
    // The shown record's fields are reused: `prompt` holds the program, and `buttons` holds the
    // full argument list.
    EXPECT_EQ(shown[0].buttons, all);
}

TEST_F(ChildProcessesTest, ExitCodesAndEnding)
{
    const auto exits = script("exit 7");
    EXPECT_TRUE(ChildProcesses::waitForExit(exits));
    EXPECT_FALSE(ChildProcesses::isRunning(exits));
    EXPECT_EQ(ChildProcesses::exitCode(exits), 7);
    EXPECT_FALSE(ChildProcesses::end(exits)); // no longer runs
    // Reaped: no ended child of this process is left waiting.
    EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0);

    const auto sleeper = script("exec sleep 300");
    EXPECT_TRUE(ChildProcesses::isRunning(sleeper));
    EXPECT_EQ(ChildProcesses::exitCode(sleeper), std::nullopt);
    // A wait of zero only checks, and gives false for a child that still runs.
    EXPECT_FALSE(ChildProcesses::waitForExit(sleeper, 0));
    EXPECT_TRUE(ChildProcesses::end(sleeper));
    // A child ended by a signal reports 128 plus the signal number, as a shell does.
    EXPECT_EQ(ChildProcesses::exitCode(sleeper), 128 + SIGTERM);

    // A child that ignores the request to terminate is killed. It tells through a pipe when it
    // ignores it, so that the request cannot come before.
    const QString ready = m_dir.filePath("ready");
    ASSERT_EQ(::mkfifo(QFile::encodeName(ready).constData(), 0600), 0);
    const auto stubborn = script("trap '' TERM; echo ready > \"$0\"; exec sleep 300", ready);
    const int fd = ::open(QFile::encodeName(ready).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[16];
    // Reading to end of file waits until the child has opened, written and closed the pipe. Its
    // trap is therefore set before `end` is called.
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
    EXPECT_TRUE(ChildProcesses::end(stubborn, 50));
    EXPECT_EQ(ChildProcesses::exitCode(stubborn), 128 + SIGKILL);

    QString error;
    EXPECT_EQ(ChildProcesses::start(m_dir.filePath("absent"), {}, "x", &error), 0);
    EXPECT_FALSE(error.isEmpty());
    // A bare name is looked up in PATH, as "sh" was above. A name found nowhere gives no handle,
    // even with the error argument left out.
    EXPECT_EQ(ChildProcesses::start("no-such-program-here", {}, "x"), 0);
    for (const ChildProcesses::Handle unknown : {0LL, -1LL, 1LL << 30}) {
        EXPECT_FALSE(ChildProcesses::isRunning(unknown));
        EXPECT_FALSE(ChildProcesses::end(unknown));
        EXPECT_EQ(ChildProcesses::exitCode(unknown), std::nullopt);
    }
}

TEST_F(ChildProcessesTest, OnlyOwnChildrenAreFoundOrEnded)
{
    QProcess outside; // started without the run time
    outside.start("sleep", {"300"});
    ASSERT_TRUE(outside.waitForStarted());
    const qint64 outsidePid = outside.processId();

    const auto qjot = script("exec sleep 300", "sh", "Qjot - SavN1.rtf");
    const auto word = script("exec sleep 300", "sh", "WinWord - lettre");
    struct Case {
        QString text;
        QList<ChildProcesses::Handle> found;
    };
    // Titles match case-insensitively on any substring. "o" is in both titles. "sleep", the
    // program's name, matches neither. Empty or blank text matches none.
    const Case cases[] = {
        {"QJOT", {qjot}}, {"o", {qjot, word}}, {"sleep", {}}, {"", {}}, {"  \t", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChildProcesses::findByTitle(c.text), c.found) << c.text.toStdString();

    // The outside process's pid is passed as if it were a handle. That process is not ended and
    // keeps running.
    EXPECT_FALSE(ChildProcesses::end(outsidePid));
    EXPECT_EQ(outside.state(), QProcess::Running);
    EXPECT_EQ(::kill(pid_t(outsidePid), 0), 0);

    EXPECT_TRUE(ChildProcesses::end(qjot));
    EXPECT_EQ(ChildProcesses::findByTitle("qjot"), QList<ChildProcesses::Handle>());
    EXPECT_TRUE(ChildProcesses::end(word));
    outside.kill();
    outside.waitForFinished();
}

TEST_F(ChildProcessesTest, AChildOutlivesTheObjectThatStartedIt)
{
    auto window = std::make_unique<QWidget>();
    ChildProcesses::Handle child = 0;
    QObject::connect(window.get(), &QObject::objectNameChanged, window.get(),
                     [&] { child = script("exec sleep 300", "sh", window->objectName()); });
    window->setObjectName("Atlantis");
    window.reset();
    ASSERT_NE(child, 0);
    EXPECT_TRUE(ChildProcesses::isRunning(child));
    EXPECT_EQ(ChildProcesses::title(child), "Atlantis");
    EXPECT_TRUE(ChildProcesses::end(child));
}

TEST_F(ChildProcessesTest, WhatWaitsForTheEndRunsOnceAtTheEnd)
{
    const QString stop = m_dir.filePath("stop");
    // The script loops until the stop file exists, so the test decides when the child ends.
    const auto waiting = script("while [ ! -e \"$0\" ]; do sleep 0.02; done", stop);
    int calls = 0;
    ChildProcesses::whenEnded(waiting, [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "not while it runs";
    ASSERT_TRUE(QFile(stop).open(QIODevice::WriteOnly));
    ASSERT_TRUE(ChildProcesses::waitForExit(waiting, 120000));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ChildProcesses::isRunning(waiting));
    EXPECT_EQ(calls, 1) << "once";

    // A child that has already ended, or a handle never given: at once.
    int late = 0;
    ChildProcesses::whenEnded(waiting, [&] { ++late; });
    ChildProcesses::whenEnded(987654, [&] { ++late; });
    EXPECT_EQ(late, 2);
}
