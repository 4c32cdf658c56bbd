#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Writers in several processes at once: each of `count` forked children waits until all are
// started, then runs `body(writer)` and ends with its answer. True when every child was started
// and answered true.
namespace writerstogether {

inline bool run(int count, const std::function<bool(int writer)> &body)
{
    int start[2];
    if (::pipe(start) != 0)
        return false;
    bool started = true;
    int children = 0;
    pid_t pids[64];
    for (int w = 0; w < count && w < 64; ++w) {
        const pid_t pid = ::fork();
        if (pid < 0) {
            started = false;
            break;
        }
        if (pid == 0) {
            ::close(start[1]);
            char go;
            (void)!::read(start[0], &go, 1); // all start together, when the pipe closes
            ::_exit(body(w) ? 0 : 3);
        }
        pids[children++] = pid;
    }
    ::close(start[0]);
    ::close(start[1]);
    bool answered = started && children == count;
    for (int i = 0; i < children; ++i) {
        int status = -1;
        answered = ::waitpid(pids[i], &status, 0) == pids[i] && WIFEXITED(status) &&
                   WEXITSTATUS(status) == 0 && answered;
    }
    return answered;
}

} // namespace writerstogether
