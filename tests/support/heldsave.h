#pragma once

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "system/filelayer.h"

// A save into a file itself (`ctl::FileLayer::writeFile`) in a forked child, held once its new
// bytes are in the file and before the file is cut (the fault hook's `InPlace`; or, with `at`
// `Commit`, a save that renames a new file over the old one, held once the new file is written)
// until the test lets it go on, fail there (as a full disk would), or kills it (as a crash would).
// `become` runs first in the child (switching to another user); false ends the child unheld.
class HeldSave {
public:
    HeldSave(const std::function<bool()> &become, const QString &path, const QByteArray &bytes,
             ctl::FileLayer::Operation at = ctl::FileLayer::Operation::InPlace)
    {
        int reached[2];
        int answer[2];
        if (::pipe(reached) != 0 || ::pipe(m_go) != 0 || ::pipe(answer) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(reached[0]);
            ::close(m_go[1]);
            ::close(answer[0]);
            if (!become())
                ::_exit(2);
            const int out = reached[1];
            const int go = m_go[0];
            ctl::FileLayer::setFaultHook(
                [out, go, at](ctl::FileLayer::Operation op, const QString &) {
                    if (op != at)
                        return false;
                    (void)!::write(out, "h", 1);
                    char how = 0;
                    return ::read(go, &how, 1) == 1 && how == 'f';
                },
                ENOSPC);
            QString error;
            const std::string told =
                ctl::FileLayer::writeFile(path, bytes, &error) ? "written" : error.toStdString();
            (void)!::write(answer[1], told.data(), told.size());
            ::_exit(0);
        }
        ::close(reached[1]);
        ::close(m_go[0]);
        ::close(answer[1]);
        m_answer = answer[0];
        char c = 0;
        m_held = m_pid > 0 && ::read(reached[0], &c, 1) == 1;
        ::close(reached[0]);
    }
    ~HeldSave()
    {
        if (m_pid > 0)
            kill();
        ::close(m_answer);
    }

    bool held() const { return m_held; }
    // Lets the save go on (`fail`: fails it there, as a full disk would); what it was told.
    std::string letGo(bool fail)
    {
        (void)!::write(m_go[1], fail ? "f" : "g", 1);
        ::close(m_go[1]);
        std::string told;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_answer, buffer, sizeof buffer)) > 0)
            told.append(buffer, size_t(n));
        int status = -1;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return told;
    }
    // Kills the saver where it is held, as a crash would.
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_go[1]);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_go[2] = {-1, -1};
    int m_answer = -1;
    bool m_held = false;
};
