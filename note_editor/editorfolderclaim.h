#pragma once

#include <QString>

// The folder an outside editor saves its result into (Qjot's own folder, the documents folder)
// holds one result, "SavNotes", for every note handed to that editor: a file found there can
// belong to only one hand-off. While a note is out to such an editor, its hand-off holds a claim
// on the folder, and a second hand-off to the same folder, by any program of the user's, is
// refused. The claim is an advisory lock (`flock`) on a file of its own in the user's state
// folder, named after the folder's device and inode: every program of the user finds the same
// file, whatever path names the folder (a link, "..", a bind mount) and whatever its temporary
// folder. The lock belongs to the open file, not to a process: a program started with the
// claim's descriptor holds the claim while it runs, after this claim has been let go of and
// after this process has ended. The empty file stays for the next claim.
class EditorFolderClaim {
public:
    EditorFolderClaim() = default;
    EditorFolderClaim(EditorFolderClaim &&other) noexcept;
    EditorFolderClaim &operator=(EditorFolderClaim &&other) noexcept;
    EditorFolderClaim(const EditorFolderClaim &) = delete;
    EditorFolderClaim &operator=(const EditorFolderClaim &) = delete;
    ~EditorFolderClaim();

    // Claims `folder`, letting go of any folder claimed before. False when another hand-off
    // holds it (`error` empty), or when the claim cannot be made (`error` says why).
    bool claim(const QString &folder, QString *error);
    // Lets go of this claim; a program given its descriptor still holds it while it runs.
    void release();
    bool isHeld() const { return m_fd >= 0; }
    // The descriptor that holds the lock (closed when this process starts a program), for a
    // program that is to hold the claim too; -1 when nothing is held.
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};
