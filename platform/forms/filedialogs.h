#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "controlrt_export.h"

class QWidget;

namespace ctl {

// One entry of a file dialog's type list: "Texte" with "*.txt;*.asc".
struct FileFilter {
    QString description;
    QString patterns; // separated by ";"
};

// What an open or save dialog offers.
struct FileDialogRequest {
    QString title;             // a default title when empty
    QString folder;            // where it starts; relative answers are taken from there
    QString fileName;          // the name it offers
    QList<FileFilter> filters; // "Tous les fichiers (*)" when empty
    int filterIndex = 1;       // the filter shown first, from 1
    // save: added to a name chosen without a suffix; when empty, the chosen filter's suffix if
    // it names a single type without wildcards ("*.rtf")
    QString defaultSuffix;
    bool mustExist = true;       // open: only existing files are accepted
    bool overwritePrompt = true; // save: asks before an existing file is replaced
};

// What the user chose: the full paths and the filter shown at the end, from 1.
struct FileDialogChoice {
    QStringList paths;
    int filterIndex = 1;
};

// The open dialog for one file, for several files, and the save dialog. Nothing on a cancel.
// The save dialog asks through a message box before replacing a file ("Non", its default, goes
// back to the dialog).
//
// In unattended mode each dialog is recorded (kind "open" or "save"; the title, the offered
// path as prompt, the filters as buttons) and takes its answers from the queue: a path, a list of
// paths, or a map with "Path" (a path or a list) and "FilterIndex". An answer the dialog would not
// accept (a missing file that must exist, a folder, several paths for one file) leaves it open
// for the next answer; no answer, or an answer of another kind, cancels.
CONTROLRT_EXPORT std::optional<FileDialogChoice> chooseOpenFile(const FileDialogRequest &request,
                                                                QWidget *owner = nullptr);
CONTROLRT_EXPORT std::optional<FileDialogChoice> chooseOpenFiles(const FileDialogRequest &request,
                                                                 QWidget *owner = nullptr);
CONTROLRT_EXPORT std::optional<FileDialogChoice> chooseSaveFile(const FileDialogRequest &request,
                                                                QWidget *owner = nullptr);

// The folder dialog, starting in `folder`; the chosen folder, or nothing on a cancel.
// Unattended it is recorded (kind "folder", the starting folder as prompt) and takes a path or
// a map with "Path" from the queue, on the same rules.
CONTROLRT_EXPORT std::optional<QString> chooseFolder(const QString &title, const QString &folder,
                                                     QWidget *owner = nullptr);

} // namespace ctl
