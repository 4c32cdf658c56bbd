/*
 * Starts programs with posix_spawn and keeps each one in a registry under a handle counted up from
 * 1, so callers never touch process numbers. Each child's end is detected through its process
 * descriptor, watched by a socket notifier on the event loop, or, where there is none, by a 100 ms
 * timer. Every query runs `refresh`, which reaps the child with a non-blocking waitpid, records
 * its exit code, wakes the event loops of `waitForExit` and runs the `whenEnded` callbacks. A
 * child is therefore reaped by whichever comes first: the event loop or a call about it.
 */
#include "childprocesses.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "forms/unattended.h"

extern char **environ;

namespace ctl {

namespace {

// On failure the system call also returns -1, so callers need only test for a negative value.
int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

struct Child {
    pid_t pid = 0;
    int pidFd = -1; // readable once the child has ended; -1 where the kernel has none
    QString title;
    bool running = true;
    // Only set when waitpid returns this child; any other failure marks the child ended but leaves
    // -1 here.
    int exitCode = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

// Every child started here. It belongs to the application object, so it goes with it; the
// children themselves are never ended by that.
class Registry : public QObject {
public:
    // Each tick refreshes only the children that have no process descriptor, and stops the timer
    // once none of them still runs.
    Registry()
    {
        poller.setInterval(100);
        connect(&poller, &QTimer::timeout, this, [this] {
            bool any = false;
            for (auto &[handle, child] : children)
                any = (child.pidFd < 0 && refresh(handle, child)) || any;
            if (!any)
                poller.stop();
        });
    }
    // Only descriptors are closed; no child is signalled or waited for.
    ~Registry() override
    {
        for (auto &[handle, child] : children)
            closePidFd(child);
    }

    Child *find(ChildProcesses::Handle handle)
    {
        const auto it = children.find(handle);
        return it == children.end() ? nullptr : &it->second;
    }

    // Reaps the child when it has ended; whether it still runs.
    bool refresh(ChildProcesses::Handle handle, Child &child)
    {
        // An ended child is never passed to waitpid again, so its exit code, waiters and callbacks
        // are dealt with exactly once.
        if (!child.running)
            return false;
        int status = 0;
        const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
        // 0 means it still runs; an interrupted call also counts as running, so the next look
        // tries again.
        if (done == 0 || (done < 0 && errno == EINTR))
            return true;
        // Any other result, including a waitpid error, counts as the end.
        child.running = false;
        if (done == child.pid)
            child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        closePidFd(child);
        const auto [first, last] = waiters.equal_range(handle);
        for (auto it = first; it != last; ++it)
            it->second->quit();
        // Taken out first: what a callback does may ask about children again.
        std::vector<std::function<void()>> callbacks;
        // `it++` moves on before `extract` removes the node, so the loop's iterator stays valid.
        for (auto [it, last] = enders.equal_range(handle); it != last;)
            callbacks.push_back(std::move(enders.extract(it++).mapped()));
        for (const auto &callback : callbacks)
            callback();
        return false;
    }

    // Blocks until the child has ended or `ms` have passed, without running the event loop.
    bool waitEnded(ChildProcesses::Handle handle, Child &child, int ms)
    {
        // A negative `ms` gives a deadline that never expires.
        QDeadlineTimer deadline(ms);
        while (refresh(handle, child)) {
            if (deadline.hasExpired())
                return false;
            // Sleeps on the descriptor until the child ends or the deadline comes; without one, it
            // looks again every 10 ms.
            if (child.pidFd >= 0) {
                pollfd p{child.pidFd, POLLIN, 0};
                ::poll(&p, 1, int(deadline.remainingTime()));
            } else {
                ::usleep(10000);
            }
        }
        return true;
    }

    void watch(ChildProcesses::Handle handle, Child &child)
    {
        if (child.pidFd >= 0) {
            child.notifier = std::make_unique<QSocketNotifier>(child.pidFd, QSocketNotifier::Read);
            // The lambda finds the child by its handle, so it keeps no reference into the map.
            connect(child.notifier.get(), &QSocketNotifier::activated, this, [this, handle] {
                if (Child *c = find(handle))
                    refresh(handle, *c);
            });
            return;
        }
        // Without a process descriptor the running children are looked at a few times a second.
        if (!poller.isActive())
            poller.start();
    }

    // Entries are never erased, so ended children can still be asked about. Because handles only
    // increase, map order is start order.
    std::map<ChildProcesses::Handle, Child> children;
    std::multimap<ChildProcesses::Handle, QEventLoop *> waiters;
    std::multimap<ChildProcesses::Handle, std::function<void()>> enders;
    // Starts at 1 so that 0 can mean "not started".
    ChildProcesses::Handle next = 1;
    QTimer poller;

private:
    static void closePidFd(Child &child)
    {
        child.notifier.reset();
        if (child.pidFd >= 0)
            ::close(child.pidFd);
        child.pidFd = -1;
    }
};

Registry &registry()
{
    // The pointer turns null once the application deletes the registry; a later call then makes a
    // new, empty one. Without an application object the registry has no parent.
    static QPointer<Registry> r;
    if (!r) {
        r = new Registry;
        if (QCoreApplication *app = QCoreApplication::instance())
            r->setParent(app);
    }
    return *r;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Sends a signal to a child that is still ours: through its process descriptor, which cannot
// reach another process, or by number while it is an unreaped child (its number is not reused).
bool sendSignal(Child &child, int signal)
{
#ifdef SYS_pidfd_send_signal
    if (child.pidFd >= 0)
        return ::syscall(SYS_pidfd_send_signal, child.pidFd, signal, nullptr, 0) == 0;
#endif
    return ::kill(child.pid, signal) == 0;
}

} // namespace

ChildProcesses::Handle ChildProcesses::start(const QString &program, const QStringList &arguments,
                                             const QString &title, QString *error,
                                             const QList<int> &inherited)
{
    // The recording happens before the program is even looked up, so a start that then fails is
    // still recorded.
    if (Unattended::enabled())
        Unattended::record({QStringLiteral("process"), title, program, arguments, {}});

    // A name without a slash is looked up in PATH, and the result must be a regular file.
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("Programme introuvable : %1").arg(program));
        return 0;
    }

    // The byte arrays must outlive the spawn, because `argv` points into them. argv[0] is the
    // resolved path.
    std::vector<QByteArray> bytes;
    bytes.push_back(QFile::encodeName(path));
    for (const QString &a : arguments)
        bytes.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    // The child reads nothing from the host's input and starts with every signal at its default.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A descriptor put in its own place loses its close-at-start flag in the child alone.
    for (const int fd : inherited)
        posix_spawn_file_actions_adddup2(&files, fd, fd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    // The empty mask and the default for all signals take effect only through the flags set just
    // below.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, which is why `failed` is
    // passed to strerror.
    const int failed = ::posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
        setError(error, QStringLiteral("Impossible de lancer %1 : %2")
                            .arg(program, QString::fromLocal8Bit(::strerror(failed))));
        return 0;
    }

    Registry &r = registry();
    const Handle handle = r.next++;
    Child &child = r.children[handle];
    child.pid = pid;
    // The descriptor is opened after the spawn, but the child is not yet reaped, so its number
    // still names it.
    child.pidFd = openPidFd(pid);
    child.title = title;
    r.watch(handle, child);
    return handle;
}

bool ChildProcesses::isRunning(Handle handle)
{
    Registry &r = registry();
    Child *child = r.find(handle);
    return child && r.refresh(handle, *child);
}

std::optional<int> ChildProcesses::exitCode(Handle handle)
{
    Registry &r = registry();
    Child *child = r.find(handle);
    if (!child || r.refresh(handle, *child))
        return std::nullopt;
    return child->exitCode;
}

bool ChildProcesses::waitForExit(Handle handle, int timeoutMs)
{
    Registry &r = registry();
    Child *child = r.find(handle);
    if (!child)
        return false;
    // A child that has already ended returns at once, without entering the loop.
    if (!r.refresh(handle, *child))
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // With a negative timeout the timer is never started, and only the child's end quits the loop.
    if (timeoutMs >= 0)
        timeout.start(timeoutMs);
    // The loop is registered only for the time it runs, since it lives on this stack frame.
    const auto waiter = r.waiters.emplace(handle, &loop);
    loop.exec();
    r.waiters.erase(waiter);
    return !r.refresh(handle, *child);
}

void ChildProcesses::whenEnded(Handle handle, std::function<void()> done)
{
    Registry &r = registry();
    Child *child = r.find(handle);
    // An unknown handle or a child that has already ended gets its callback at once, so `done`
    // always runs.
    if (!child || !r.refresh(handle, *child)) {
        done();
        return;
    }
    r.enders.emplace(handle, std::move(done));
}

bool ChildProcesses::end(Handle handle, int graceMs)
{
    Registry &r = registry();
    Child *child = r.find(handle);
    if (!child || !r.refresh(handle, *child))
        return false;
    if (!sendSignal(*child, SIGTERM))
        return false;
    // If SIGTERM has not worked within the grace period, SIGKILL is sent and the end is awaited
    // for up to 5 s more. The result is true even if that last wait expires.
    if (!r.waitEnded(handle, *child, graceMs)) {
        sendSignal(*child, SIGKILL);
        r.waitEnded(handle, *child, 5000);
    }
    return true;
}

QList<ChildProcesses::Handle> ChildProcesses::findByTitle(const QString &text)
{
    QList<Handle> found;
    if (text.trimmed().isEmpty())
        return found;
    Registry &r = registry();
    for (auto &[handle, child] : r.children)
        if (child.title.contains(text, Qt::CaseInsensitive) && r.refresh(handle, child))
            found << handle;
    return found;
}

QString ChildProcesses::title(Handle handle)
{
    // Does not refresh, so the title of an ended child is still given.
    const Child *child = registry().find(handle);
    return child ? child->title : QString();
}

} // namespace ctl
