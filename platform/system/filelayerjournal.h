#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

#include "filelayerlock.h"

// The rollback journal of a write into a file itself: the file's old bytes, kept beside it in
// ".ctl~NAME.journal" until the new ones are complete and synced, so that a write cut short (a
// failure, a killed process, a crash) never leaves a torn file behind. It is written, with the
// file's exclusive lock held (`LayerLock`), before the first byte of the file changes: created
// never more readable than the file (its group and access list at most the file's), filled,
// synced with its folder, and only then marked complete. A journal that is not complete means
// the file was never touched. Once the new bytes are synced it is marked incomplete and removed.
// A complete journal beside a file whose lock nobody holds is hot: its writer is gone, and the
// file may hold part of the new bytes; the next reader or writer puts the old bytes back first.
namespace ctl::filelayer {

// Writes `length` bytes at `offset` of `fd`: 0, or the error number.
int writeAt(int fd, const char *data, qint64 length, off_t offset);

// The journal's path beside the file at `file` (no link at it).
QByteArray journalPathOf(const QByteArray &file);

class RollbackJournal {
public:
    RollbackJournal() = default;
    RollbackJournal(const RollbackJournal &) = delete;
    RollbackJournal &operator=(const RollbackJournal &) = delete;
    ~RollbackJournal();

    // Keeps the old bytes of the file at `target`, open for reading as `fd` (`file` its status),
    // in a new journal beside it, synced and marked complete. False with the reason, naming what
    // could not be written and where, when it cannot be: the file is then untouched.
    bool begin(const QByteArray &target, int fd, const struct stat &file, QString *error);
    // Puts the old bytes back into the file open for writing as `fd`, cut after them and synced:
    // 0, or the error number.
    int putBack(int fd) const;
    // Ends the journal once the file is whole: marked incomplete, removed, its folder synced. 0,
    // or the error number when it is still there.
    int end();
    const QByteArray &path() const { return m_path; }

private:
    QByteArray m_path;
    QByteArray m_folder;
    int m_fd = -1;
    qint64 m_size = 0;
};

// True when a journal, complete or not, is beside the file at `target`.
bool hasJournal(const QByteArray &target);

enum class Recovery { Nothing, PutBack, Refused };
// Deals with a journal beside the file at `target`, with the file's exclusive lock held as `lock`
// (so its writer is gone). Only the file locked is touched: where the path names another file by
// then (one renamed over it meanwhile), its journal is left to that file's readers and writers
// (Nothing); where the file system keeps no lock, nothing tells that the writer is gone and the
// journal is left as it is (Refused). A complete one has its old bytes put back and is then removed
// (PutBack); one that is not complete is removed where it may be (Nothing: the file was never
// touched). Refused, with the reason naming the journal, where the old bytes cannot be put back:
// the caller may not write the file or remove the journal, or the journal is of a file replaced
// since.
Recovery recoverInterrupted(const QByteArray &target, const LayerLock &lock, QString *error);

} // namespace ctl::filelayer
