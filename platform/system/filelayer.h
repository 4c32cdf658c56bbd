#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <sys/stat.h>

#include "controlrt_export.h"

namespace ctl {

// The file layer the controls read and write through. Writes are atomic (a private temporary
// file, given the document's mode once complete and renamed over the old one, or the bytes
// written into the file itself with the old ones kept in a rollback journal until the new ones
// are complete) and pass a fault hook that tests set to make a chosen write fail. One writer at a
// time: a write of an existing file holds the file's own lock (`flock`, exclusive) from its
// start to its end, and a read holds it shared, waiting for a writer for at most
// `EditLock::waitLimit()`. Failures carry the system's own reason ("No space left on device",
// "Permission denied").
class CONTROLRT_EXPORT FileLayer {
public:
    // `Commit` comes between writing a temporary (its path is the one given) and giving it the
    // document's mode and name; `Read` before each piece a read (`readBounded`, `readPieces`)
    // reads; `InPlace` between writing a file's new bytes into the file itself and cutting and
    // syncing it.
    enum class Operation { Write, Remove, Rename, Copy, Commit, Read, InPlace };
    // Returns true to make the operation on `path` fail.
    using FaultHook = std::function<bool(Operation op, const QString &path)>;

    // A failure the hook asks for reports the system's reason for `errorNumber` (such as
    // ENOSPC), or a simulated failure's own text when it is 0.
    static void setFaultHook(FaultHook hook, int errorNumber = 0);
    static bool faultFor(Operation op, const QString &path);

    // A write or a non-forced removal of an existing file whose read-only attribute is set (no
    // write bit in its mode) fails with "Permission denied", whoever runs it: the file keeps
    // its bytes and its mode.
    //
    // Writes the whole file atomically. On failure the old file is untouched and `error`
    // (when given) holds the reason. A save has the effect of writing the file in place: it
    // needs the saver's own right to write the existing file (access list included; the
    // superuser may write any file with a write bit), and the file keeps its owner, group,
    // mode, access list, `user.` attributes and names. The new file, renamed over the old one,
    // is given them (a list that cannot be given fails the write: the new file is never open to
    // more people than the old one); where it cannot be (the saver is neither the superuser nor
    // the owner, may not give the old group, or the file has other names) the new bytes are
    // written into the file itself, the old ones kept in a rollback journal beside it (readable
    // by the file's readers, never by more people) until the new ones are synced, and put back
    // if the write fails or is cut short (a killed process: the next read or write of the file
    // puts them back). Where no journal can be kept beside the file (the saver may write the
    // file but not its folder), the save is refused with a reason that names the folder. A new
    // file gets what the system gives a file created
    // with mode 0666 (the umask, or the folder's default access list), and has no name until
    // it is complete. In a sticky folder everyone may write to, an existing file that is
    // neither the saver's nor the folder owner's is not written ("Permission denied"), whatever
    // the system's own setting. A symbolic link at `path` is written
    // through to its target, as editors do with documents, except in the run time's own system
    // and temporary folders, where the link itself is replaced and its target never touched.
    // Where anyone may have planted the link (a sticky folder everyone may write to, such as the
    // system's temporary folder), only one of the user's own or of the folder owner's is
    // followed, whatever the system's own setting: another is refused ("Permission denied"), the
    // link and its target untouched.
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // Writes the whole file atomically in place of whatever entry is at `path`: a link there is
    // replaced, never followed.
    static bool replaceFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // Removes a file; `force` also removes one whose read-only attribute is set.
    static bool removeFile(const QString &path, bool force = false, QString *error = nullptr);

    // The largest settings-sized file (INI, style, look, form and settings files) a reader takes.
    static constexpr qint64 kSettingsSizeLimit = qint64(16) << 20;
    // The largest document: a rich text box holds at most 2^31 - 1 characters, and every byte of
    // a file gives at least one character once read as text.
    static constexpr qint64 kDocumentSizeLimit = 0x7fffffff;

    // Busy: another program held the file's lock past the wait (a writer at work). Interrupted:
    // a write into the file was cut short, and this reader may not put its old bytes back (the
    // reason names the journal that holds them). Endless: a file the system reports as empty gave
    // more than such files hold, as one that never ends does (/proc/self/pagemap); the reason
    // says so.
    enum class ReadResult { Read, Unreadable, TooLarge, Busy, Interrupted, Endless };
    // Reads a whole regular file of at most `limit` bytes. A folder, FIFO, device or socket is
    // refused at once, without opening it (`openRegularFile`); so is a larger file, before anything
    // is read (TooLarge). A file written over while it is read (its size or times change, or it
    // grows past the size it had when opened, or a second reading finds other bytes) is read
    // again from the start, and refused (TooLarge) when it has grown past `limit` by then; when
    // it keeps changing the read fails. A file the system reports as empty (/proc/self/status)
    // is read to its end as it comes, once, and refused (Endless) past what such files hold (a
    // few megabytes) when `limit` is more. The file's lock is waited for first, and the old
    // bytes of a write into it that was cut short are put back (or the read is Interrupted).
    // The reason in `error` when it cannot be read; `bytes` is left as it was then.
    static ReadResult readBounded(const QString &path, QByteArray *bytes, qint64 limit,
                                  QString *error = nullptr);
    // Reads a regular file of at most `limit` bytes piece by piece, so that it is never held
    // whole: `take(pass, piece)` gets every piece in order, `passes` times over from the start
    // (pass 0, 1, ...), each pass reading the bytes the first one read, from one open file (a file
    // replaced meanwhile is read as it was when opened). Pieces are of one fixed size (the last of
    // a pass shorter), whatever the file's. A file written over while it is read (its size or
    // times change, it grows past the size it had when opened, or a later pass finds other bytes
    // than the first) is read again from the start, after `take(kStartOver, {})` tells the taker
    // to drop what it got; when it keeps changing the read fails. A file the system reports as
    // empty is read once, to its end, and given from memory. Locked and refused as
    // `readBounded` does; a read that fails on the way stops there, after the pieces taken.
    static constexpr int kStartOver = -1;
    static ReadResult readPieces(const QString &path, qint64 limit, int passes,
                                 const std::function<void(int pass, QByteArrayView piece)> &take,
                                 QString *error = nullptr);
    // The description of error 75 for a load that `result` refused: the standard one, empty,
    // except where the file's lock was held past the wait, a write into the file was cut short
    // and this reader may not put its old bytes back, or a file reported as empty did not end:
    // then `reason`, which says so (and names the journal that holds the old bytes).
    static QString loadFailure(ReadResult result, const QString &reason);
    // Reads a whole document: `readBounded` up to kDocumentSizeLimit. False with the reason in
    // `error` when it cannot be read.
    static bool readFile(const QString &path, QByteArray *bytes, QString *error = nullptr);
    // True when `path` (after its links) is a regular file; nothing is opened.
    static bool isRegularFile(const QString &path);
    // Opens a regular file for reading, not blocking and never as a controlling terminal, and
    // nothing else: the entry is looked at before it is opened, so that the driver of a device
    // or the writer of a FIFO never sees an open, and the file opened is the one looked at (same
    // device and inode), even where /proc cannot be used to reopen it (then it is opened by its
    // name again, without following a link, and kept only when it is the file looked at; so too
    // where /proc refuses access to the process's descriptors). With `followLink` false a link
    // at `path` is refused. The descriptor,
    // or -1 with errno set (EISDIR for a folder, ELOOP for a refused link, ENXIO for anything
    // else that is not a regular file). `status` (when given) gets the file's status, or the
    // entry's when it was refused.
    static int openRegularFile(const QString &path, bool followLink, struct stat *status = nullptr);

    // Removes the temporaries an interrupted write of `path` left beside it (each write does it
    // first), and the journals of writes into it that never were complete. Only names of the
    // layer's own pattern, never a user's file such as "NAME.backup", and only the user's own
    // regular files untouched for a minute and older than this process's first use of the layer:
    // a write in progress elsewhere keeps its file.
    static void removeLeftovers(const QString &path);

    // The system's reason for an error number, as the file layer reports it.
    static QString systemReason(int errorNumber);

    // The read-only attribute of a file: no write bit in its mode (not effective access, which
    // the superuser always has).
    static bool isReadOnly(const QString &path);
    static bool setReadOnly(const QString &path, bool readOnly);
};

} // namespace ctl
