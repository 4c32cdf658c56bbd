#pragma once

#include <csignal>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Failure paths the superuser would walk through (permissions, ownership) are tried in a forked
// child: under the unprivileged user "nobody" when the test runs as the superuser. The child's
// answer comes back as text, since expectations made in the child do not reach the test.
namespace childprocess {

constexpr uid_t kOtherUser = 65534;

// True when a child can run as another user than the test's.
inline bool canSwitchUser()
{
    return ::geteuid() == 0;
}

// Runs `body` in a forked child, as the user and groups `become` switches to (false when it
// cannot), with the file size limit `fileSizeLimit` when one is given. The text the body
// returns; nothing when the child could not be started, switched or did not end normally.
inline std::optional<std::string> runSwitched(const std::function<bool()> &become,
                                              const std::function<std::string()> &body,
                                              rlim_t fileSizeLimit = RLIM_INFINITY)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        ::close(fds[0]);
        if (!become())
            ::_exit(2);
        if (fileSizeLimit != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with its reason instead
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(2);
        }
        const std::string out = body();
        const ssize_t written = ::write(fds[1], out.data(), out.size());
        ::_exit(written == ssize_t(out.size()) ? 0 : 2);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

// Runs `body` in a forked child, as `kOtherUser` when `otherUser` is set (which needs
// canSwitchUser()), as runSwitched() does.
inline std::optional<std::string> run(const std::function<std::string()> &body, bool otherUser,
                                      rlim_t fileSizeLimit = RLIM_INFINITY)
{
    return runSwitched(
        [&] {
            return !otherUser || (::setgroups(0, nullptr) == 0 && ::setgid(kOtherUser) == 0 &&
                                  ::setuid(kOtherUser) == 0);
        },
        body, fileSizeLimit);
}

// Runs `body` in a forked child as `user`, a member of `groups` alone (the first its own
// group), which needs canSwitchUser(), as runSwitched() does.
inline std::optional<std::string> runAs(uid_t user, const std::vector<gid_t> &groups,
                                        const std::function<std::string()> &body,
                                        rlim_t fileSizeLimit = RLIM_INFINITY)
{
    return runSwitched(
        [&] {
            return !groups.empty() && ::setgroups(groups.size(), groups.data()) == 0 &&
                   ::setgid(groups.front()) == 0 && ::setuid(user) == 0;
        },
        body, fileSizeLimit);
}

} // namespace childprocess
