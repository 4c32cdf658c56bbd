#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The outside programs the note editor hands notes to, each set by a per-user entry of the
// settings store (application "ZFenBxRtf", section "Programmes"): a command line whose "%f"
// stands for the file and "%m" for the host's Word model.
enum class OutsideProgram { Qjot, Atlantis, WinWord, ReadIris, FineReader };

struct ProgramCommand {
    QString program; // as the entry names it: a path, or a name looked up in PATH
    QStringList arguments;
};

// The settings key of a program ("Qjot", "Atlantis", "WinWord", "ReadIris", "FineReader").
QString programKey(OutsideProgram program);

// The command of a settings entry: split into arguments first (quotes group, no shell reads
// it), then "%f" and "%m" replaced inside each argument in one pass, so a path stays one
// argument whatever it holds. With `fileArgument`, the file is added as the last argument when
// no argument holds "%f". An empty entry gives no program.
ProgramCommand commandFromEntry(const QString &entry, const QString &file, const QString &model,
                                bool fileArgument);

// The command that starts a program on a file. With no entry, a program of this desktop found in
// PATH (only with a person at the screen); `privateFolder` holds what that start needs of its
// own (a word processor's profile).
ProgramCommand programCommand(OutsideProgram program, const QString &file, const QString &model,
                              const QString &privateFolder);

// The absolute path of the program a command names when it is executable, else empty.
QString executablePath(const QString &program);

// Fills the folders and the programs' paths of the shared state: the documents, program-files
// and temporary folders, and for each program the executable its command names, or empty.
void InitCheminsApplis(QWidget *form);
