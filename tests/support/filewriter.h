#pragma once

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Another program writing a file all the time, in a forked child: it rewrites the file in place
// (truncated, then written again) or appends to it, write after write, until it is stopped. The
// count of writes it has completed lies in memory shared with the test, so that the test can
// wait, at a point of its choosing (the file layer's `Read` hook), until the file has been
// written since: what a reader then sees follows from what was written, never from timing.
namespace filewriter {

// Writes `bytes` to the file at `path` in one write, opened with `flags` (O_TRUNC: written over
// in place, the same file a reader holds open; O_APPEND: added at its end). True when all was
// written.
inline bool writeOnce(const std::string &path, int flags, const void *bytes, size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, bytes, size) == static_cast<ssize_t>(size);
    return ::close(fd) == 0 && whole;
}

enum class Mode {
    Rewrite, // each write truncates the file and writes `content(write)` whole
    Append,  // each write appends `content(write)`
};

class Writer {
public:
    // Starts the writer; `content(n)` gives the bytes of write n (from 1). `pause` between
    // writes keeps an appended file from filling the disk; it decides nothing a test checks.
    Writer(const std::string &path, Mode mode, std::function<std::string(long write)> content,
           long pauseMicroseconds = 0)
    {
        void *shared = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
            return;
        m_shared = new (shared) Shared;
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid != 0)
            return;
        // The child: it ends with the test, even one that stops without stopping it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(0);
        const int flags = mode == Mode::Append ? O_APPEND : O_TRUNC;
        for (long write = 1; !m_shared->stop.load(); ++write) {
            const std::string bytes = content(write);
            if (!writeOnce(path, flags, bytes.data(), bytes.size()))
                ::_exit(2);
            m_shared->writes.store(write);
            if (pauseMicroseconds > 0) {
                const timespec pause{0, pauseMicroseconds * 1000};
                ::nanosleep(&pause, nullptr);
            }
        }
        ::_exit(0);
    }
    ~Writer() { stop(); }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool started() const { return m_pid > 0; }
    long writes() const { return m_shared ? m_shared->writes.load() : 0; }

    // Waits until a write begun after this call has completed: the file was then written since.
    // False when the writer has ended meanwhile (it could not write).
    bool waitForWrite()
    {
        if (m_pid <= 0)
            return false;
        const long after = m_shared->writes.load() + 2; // the one under way may have begun before
        while (m_shared->writes.load() < after) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            ::sched_yield();
        }
        return true;
    }

    // For a fault hook before each piece a reader reads: waits until the file has been written
    // since, so that every reading sees it change, and counts the pieces in `reads`. True (fail
    // the read) when the writer has ended, or at the 500th piece of a read that would not end.
    bool failBeforePiece(int &reads) { return ++reads > 500 || !waitForWrite(); }

    // Stops the writer and waits for it to end; true when it had written without fault.
    bool stop()
    {
        bool ok = false;
        if (m_pid > 0) {
            m_shared->stop.store(true);
            int status = -1;
            ok = ::waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status) &&
                 WEXITSTATUS(status) == 0;
            m_pid = -1;
        }
        if (m_shared) {
            m_shared->~Shared();
            ::munmap(m_shared, sizeof(Shared));
            m_shared = nullptr;
        }
        return ok;
    }

private:
    struct Shared {
        std::atomic<long> writes{0};
        std::atomic<bool> stop{false};
    };
    Shared *m_shared = nullptr;
    pid_t m_pid = -1;
};

} // namespace filewriter
