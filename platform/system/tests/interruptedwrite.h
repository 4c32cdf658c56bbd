#pragma once

#include <QFile>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "childprocess.h"
#include "system/filelayer.h"

// A write of `path` that a forked child starts and that ends between the temporary's last byte
// and its rename, as a crash would; the temporary it leaves is dated `ageSeconds` ago. Its path,
// or an empty text when the child left none. A missing file is made first: the write of a new
// file leaves nothing behind (it has no name until it is complete).
inline QString interruptedWrite(const QString &path, qint64 ageSeconds)
{
    int named[2];
    if (::pipe(named) != 0)
        return {};
    childprocess::run(
        [&] {
            if (!QFile::exists(path) && !ctl::FileLayer::writeFile(path, "{}"))
                return std::string("not made");
            const int out = named[1];
            ctl::FileLayer::setFaultHook([out](ctl::FileLayer::Operation op, const QString &p) {
                if (op == ctl::FileLayer::Operation::Commit) {
                    const QByteArray name = QFile::encodeName(p);
                    if (::write(out, name.constData(), size_t(name.size())) == name.size())
                        ::_exit(0);
                    ::_exit(2);
                }
                return false;
            });
            ctl::FileLayer::writeFile(path, "{\"half");
            return std::string("not interrupted");
        },
        false);
    ::close(named[1]);
    char buffer[4096];
    const ssize_t n = ::read(named[0], buffer, sizeof buffer);
    ::close(named[0]);
    if (n <= 0)
        return {};
    const QString leftover = QFile::decodeName(QByteArray(buffer, qsizetype(n)));
    const std::time_t when = std::time(nullptr) - ageSeconds;
    const timespec times[2] = {{when, 0}, {when, 0}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, 0) != 0)
        return {};
    return leftover;
}
