#pragma once

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

// A writer waiting in its open of a FIFO, which the system lets through once a reader opens the
// FIFO: it shows whether a reader that refuses the FIFO opened it all the same.
class FifoWriter {
public:
    explicit FifoWriter(std::string fifo)
        : m_fifo(::open(fifo.c_str(), O_PATH | O_CLOEXEC)), m_thread([this, fifo] {
              m_tid = pid_t(::syscall(SYS_gettid));
              const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
              m_opened = true;
              if (fd >= 0)
                  ::close(fd);
          })
    {}
    ~FifoWriter()
    {
        // A reader of our own lets the writer go, through the FIFO even when its name is gone.
        const std::string self = "/proc/self/fd/" + std::to_string(m_fifo);
        const int fd = ::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_thread.join();
        if (fd >= 0)
            ::close(fd);
        ::close(m_fifo);
    }
    FifoWriter(const FifoWriter &) = delete;
    FifoWriter &operator=(const FifoWriter &) = delete;

    // True once the writer waits inside its open (up to five seconds for it to get there).
    bool waiting() const
    {
        for (int i = 0; i < 5000 && !m_opened; ++i) {
            if (const pid_t tid = m_tid; tid != 0) {
                std::ifstream call("/proc/self/task/" + std::to_string(tid) + "/syscall");
                long number = -1;
                if (call >> number && number == SYS_openat)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // True when a reader's open let the writer through: it is given a moment to get out.
    bool opened() const
    {
        for (int i = 0; i < 300 && !m_opened; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_opened;
    }

private:
    int m_fifo; // the FIFO looked at, not opened
    std::atomic<pid_t> m_tid{0};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};
