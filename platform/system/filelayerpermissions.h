#pragma once

#include <QByteArray>
#include <optional>
#include <sys/stat.h>

// Who may write a file, and what a new file written in place of an old one keeps of it: owner,
// group, mode, access list and the user's own attributes.
namespace ctl::filelayer {

bool hasWriteBit(mode_t mode);
// The folder part of a path as the system reads it: ".." stays for the system to resolve.
QByteArray folderPart(const QByteArray &path);
// The kernel's rules for protected links and regular files, whatever the system's own setting:
// in a sticky folder everyone may write to, anyone could have planted a link or a file, so only
// one of the user's own or of the folder owner's is followed or written.
bool notPlanted(const QByteArray &entry, const struct stat &entryStatus);
// Gives the new file the owner and group of the one it replaces, which the superuser may, and
// the owner when they belong to the group; false when the new file cannot have them.
bool keepOwner(int fd, const struct stat &old);
// True for the error numbers of a file or file system without extended attributes.
bool noneKept(int errorNumber);
// Gives the new file the access list of the one it replaces, after its mode (which rewrites the
// list's mask). An old file without one leaves the new one without any, also none taken from its
// folder's default list: nobody may read the new file who could not read the old one.
bool keepAccessList(int fd, const QByteArray &old);
// Gives the new file the user's own extended attributes of the one it replaces (those named
// "user."; the system's and the superuser's stay its own).
bool keepUserAttributes(int fd, const QByteArray &old);

// The permissions the system gave a new file: its mode and its access list, if any.
struct Permissions {
    mode_t mode = 0;
    std::optional<QByteArray> list;
};
// The access list of an open file, or nothing with errno set (ENODATA when it has none).
std::optional<QByteArray> accessListOf(int fd);
// Gives a complete new file the permissions the system gave it, the list after the mode.
bool giveBack(int fd, const Permissions &given);

// Why the saver may not write the existing regular file `target` in place, or 0 when they may.
int refusalToWrite(const QByteArray &target, const struct stat &old);
// True when the caller may remove an entry of status `status` from the folder open as `folder`.
bool mayRemoveIn(int folder, const struct stat &status);
// Gives a new file of the caller's that holds a copy of the file open as `fileFd` (`file` its
// status) read rights no wider than the file's, entry by entry: the file's group where the caller
// may give it; an access list that mirrors the file's (its own, or the one its mode implies) with
// read rights only, the file's mask applied: the file's owner as a named user, the file's group as
// a named group where the copy's group is another (that one then with no rights), named users and
// groups, others; and the caller's own right to read and write it. Where the file system keeps no
// access lists, mode bits no wider than every reader they reach. False with errno when it cannot
// have them.
bool giveReadersOf(int fd, int fileFd, const struct stat &file);

} // namespace ctl::filelayer
