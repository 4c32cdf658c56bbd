#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

#include "filelayerreadwritelock.h"

// The rollback journal of a write into a file itself: the file's old bytes, kept beside it in a
// file of the saver's, ".ctl~NAME.XXXXXX.journal" (a name nobody else chose), until the new ones
// are complete and synced, so that a write cut short (a failure, a killed process, a crash) never
// leaves a torn file behind. It is written, with the file's exclusive lock held (`ReadWriteLock`),
// before the first byte of the file changes: created never more readable than the file, filled
// with the old bytes and a digest of each part of the new ones, synced with its folder; then the
// file itself is marked (an extended attribute naming the journal, which only those who may write
// the file can set), and only then written. Once the new bytes are synced the mark goes, then the
// journal.
//
// Only the mark makes a journal count: whatever else sits beside a file, whoever put it there, is
// never read, applied nor a reason to refuse a read or a write. The mark is on the file, so every
// name of the file finds it. A marked file whose lock nobody holds was being written when its
// writer stopped (killed, crashed): the next reader or writer who may write the file puts the old
// bytes back first, but only where each part of the file still holds the old bytes or the ones the
// save was writing; a file written since by someone else is left as it is and the journal set
// aside.
namespace ctl::filelayer {

class RollbackJournal {
public:
    RollbackJournal() = default;
    RollbackJournal(const RollbackJournal &) = delete;
    RollbackJournal &operator=(const RollbackJournal &) = delete;
    ~RollbackJournal();

    // Keeps the old bytes of the file at `target`, open for reading and writing as `fd` (`file`
    // its status), in a new journal beside it, with a digest of `bytes`, what the save writes;
    // synced, then the file marked. False with the reason, naming what could not be written and
    // where, when it cannot be: the file is then untouched.
    bool begin(const QByteArray &target, int fd, const struct stat &file, const QByteArray &bytes,
               QString *error);
    // Puts the old bytes back into the file open for writing as `fd`, cut after them and synced:
    // 0, or the error number.
    int putBack(int fd) const;
    // Ends the journal once the file open as `fd` is whole: the file's mark goes (synced), then
    // the journal. 0, or the error number when the file is still marked.
    int end(int fd);
    const QByteArray &path() const { return m_path; }

private:
    QByteArray m_path;
    QByteArray m_folder;
    int m_fd = -1;
    qint64 m_size = 0;
};

// True when the file at `target` (or open as `fd`) bears a journal's mark: a write into it began
// and has not ended.
bool isMarked(const QByteArray &target);
bool isMarked(int fd);
// True when the extended attribute `name` is the mark, which a new file never takes over.
bool isMarkAttribute(const QByteArray &name);

// Nothing: no journal counts for the file. PutBack: the old bytes are back. Lost: the file is
// marked but the journal its mark names is gone or is not that one (the file may hold part of a
// write). Refused: the old bytes cannot be put back by this caller (the reason says why and
// names the journal and its owner).
enum class Recovery { Nothing, PutBack, Lost, Refused };
// Deals with a journal of the file at `target`, with the file's exclusive lock held as `lock` (so
// its writer is gone). Only the file locked is touched, and only through its mark: where the path
// names another file by then (one renamed over it meanwhile), that file's readers and writers deal
// with it (Nothing); where the file system keeps no lock, nothing tells that the writer is gone
// and the read or write is Refused. The old bytes are put back, the mark and (where the caller
// may) the journal removed, where each part of the file holds the old bytes or those the save was
// writing; otherwise the file was written since: it stays as it is, the mark goes and the journal
// is set aside (Nothing, and a warning says where). With `writing`, the caller writes the whole
// file anew next: a file whose journal is lost is unmarked (Nothing).
Recovery recoverInterrupted(const QByteArray &target, const ReadWriteLock &lock, bool writing,
                            QString *error);

// Removes the journals of `target` left by the user's own writes, untouched since `before`: those
// never complete (or ended, and not removed), and complete ones of the file `target` names that its
// mark does not name (their bytes were put back, or the mark never set). Never another's.
void removeJournalLeftovers(const QByteArray &target, time_t before);

} // namespace ctl::filelayer
