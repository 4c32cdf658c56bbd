#pragma once

#include <QString>

// The folder an outside editor saves its result into (Qjot's own folder, the documents folder)
// holds one result, "SavNotes", for every note handed to that editor: a file found there can
// belong to only one hand-off. While a note is out to such an editor, its hand-off holds a claim
// on the folder, and a second hand-off to the same folder, in this process or in another of the
// user's, is refused. The claim is an advisory lock (`flock`) on a file of its own in the user's
// private temporary folder, named after the folder's real path; the lock goes with the claim, or
// with the process that held it, and the empty file stays for the next claim.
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
    void release();
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
