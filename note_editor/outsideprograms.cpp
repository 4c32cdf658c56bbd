/*
 * Works out the command line that starts each outside program the note editor hands notes to. A
 * per-user settings entry comes first; without one, a program found in PATH is used. kPrograms
 * ties each program to its settings key, to whether it takes the file on its command line, and to
 * the EtatNote member that holds its executable. programCommand resolves a program into a
 * ProgramCommand, with commandFromEntry expanding entries and defaultCommand supplying the desktop
 * fallback. InitCheminsApplis calls programCommand with no file to record each program's
 * executable path in the shared state.
 */
#include "outsideprograms.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <optional>

#include "etatnote.h"
#include "forms/unattended.h"
#include "specialfolders.h"
#include "system/settings.h"

namespace {

const QString kApplication = QStringLiteral("ZFenBxRtf");
const QString kSection = QStringLiteral("Programmes");

// One program's row: its key in the settings section, whether the note's file goes on its command
// line, and the EtatNote member that InitCheminsApplis fills with its executable.
struct ProgramEntry {
    OutsideProgram program;
    const char *key;
    bool fileArgument; // the file goes on the command line
    QString EtatNote::*path;
};

const ProgramEntry kPrograms[] = {
    {OutsideProgram::Qjot, "Qjot", true, &EtatNote::CheminQjot},
    {OutsideProgram::Atlantis, "Atlantis", true, &EtatNote::CheminAtlantis},
    {OutsideProgram::WinWord, "WinWord", true, &EtatNote::CheminWinWord},
    {OutsideProgram::ReadIris, "ReadIris", false, &EtatNote::CheminReadIris},
    {OutsideProgram::FineReader, "FineReader", false, &EtatNote::CheminFineReader},
};

// A program missing from the table gets the first row.
const ProgramEntry &entryOf(OutsideProgram program)
{
    for (const ProgramEntry &e : kPrograms)
        if (e.program == program)
            return e;
    return kPrograms[0];
}

// The entry as stored, or nothing when the user set none.
std::optional<QString> storedEntry(OutsideProgram program)
{
    // Keys are compared without case, so a stored "qjot" counts as set. An entry that is present
    // but empty still returns a value, which commandFromEntry turns into no program rather than
    // the desktop default.
    const QString key = QString::fromLatin1(entryOf(program).key);
    for (const QString &k : ctl::Settings::keys(kApplication, kSection))
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return ctl::Settings::GetSetting(kApplication, kSection, key);
    return std::nullopt;
}

// The first name in the list that PATH resolves wins, so earlier names are preferred.
QString firstInPath(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// What this desktop offers for a program the user set no entry for. A text editor and a word
// processor that last until their file is closed, so the hand-off sees the edit's end; the word
// processor gets a profile of its own, so that no instance already running takes the file.
ProgramCommand defaultCommand(OutsideProgram program, const QString &file,
                              const QString &privateFolder)
{
    // gedit is tried before kate; each gets the flag that keeps it running until the file is
    // closed. With neither, the program stays empty.
    switch (program) {
    case OutsideProgram::Qjot:
        if (const QString gedit = firstInPath({"gedit"}); !gedit.isEmpty())
            return {gedit, {QStringLiteral("--wait"), file}};
        if (const QString kate = firstInPath({"kate"}); !kate.isEmpty())
            return {kate, {QStringLiteral("--block"), file}};
        return {};
    case OutsideProgram::Atlantis:
    case OutsideProgram::WinWord: {
        const QString office = firstInPath({"soffice", "libreoffice"});
        if (office.isEmpty())
            return {};
        // The profile folder is passed as a fully encoded file URL, so spaces in privateFolder
        // reach the office suite as one argument.
        const QString profile = QDir(privateFolder).filePath(QStringLiteral("profile"));
        return {office,
                {QStringLiteral("--writer"), QStringLiteral("--norestore"),
                 QStringLiteral("-env:UserInstallation=") +
                     QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
                 file}};
    }
    case OutsideProgram::ReadIris:
    case OutsideProgram::FineReader:
        // The OCR programs get no arguments; their rows have fileArgument false, so the target is
        // empty anyway.
        return {firstInPath({"gimagereader-qt6", "gimagereader-qt5", "gimagereader-gtk"}), {}};
    }
    return {};
}

} // namespace

QString programKey(OutsideProgram program)
{
    return QString::fromLatin1(entryOf(program).key);
}

// Example: the entry `"/opt/my ed" -m %m x%f` with the file "/tmp/a b.rtf" gives the program
// "/opt/my ed" and the arguments "-m", the model and "x/tmp/a b.rtf". The file is not added again
// because %f appeared.
ProgramCommand commandFromEntry(const QString &entry, const QString &file, const QString &model,
                                bool fileArgument)
{
    QStringList words = QProcess::splitCommand(entry);
    if (words.isEmpty())
        return {};
    bool fileGiven = false;
    for (QString &word : words) {
        QString out;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A '%' that ends a word, or that is followed by anything but f or m, is copied as
            // written. For example, "%%f" gives "%" followed by the file.
            if (word[i] == QLatin1Char('%') && i + 1 < word.size()) {
                const QChar code = word[i + 1];
                if (code == QLatin1Char('f')) {
                    out += file;
                    fileGiven = true;
                    ++i;
                    continue;
                }
                if (code == QLatin1Char('m')) {
                    out += model;
                    ++i;
                    continue;
                }
            }
            out += word[i];
        }
        word = out;
    }
    // The first word is the program; every later word is an argument.
    ProgramCommand command{words.takeFirst(), words};
    if (fileArgument && !fileGiven)
        command.arguments << file;
    return command;
}

ProgramCommand programCommand(OutsideProgram program, const QString &file, const QString &model,
                              const QString &privateFolder)
{
    const ProgramEntry &e = entryOf(program);
    // A program that takes no file gets an empty target, so a "%f" in its entry expands to
    // nothing.
    const QString target = e.fileArgument ? file : QString();
    if (const auto stored = storedEntry(program))
        return commandFromEntry(*stored, target, model, e.fileArgument);
    // Unattended, nothing but what the user set may start.
    if (ctl::Unattended::enabled())
        return {};
    return defaultCommand(program, target, privateFolder);
}

// A bare name is looked up in PATH. A name with a slash must be an absolute path to an executable
// regular file; a relative one such as "bin/ed" gives empty.
QString executablePath(const QString &program)
{
    if (program.isEmpty())
        return {};
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    const QFileInfo info(program);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return {};
    return info.absoluteFilePath();
}

void InitCheminsApplis(QWidget *form)
{
    EtatNote &e = etatNote();
    e.RepMesDocs = RepSpecial(form, 5);
    e.RepProgFiles = RepSpecial(form, 38);
    e.RepTmp = RepTemp();
    // The trailing slash is dropped so that callers can append "/name" without doubling it.
    if (e.RepTmp.endsWith(QLatin1Char('/')))
        e.RepTmp.chop(1);
    // An empty file and model are given because only the program is wanted. Unattended and with no
    // entry, the path is left empty.
    for (const ProgramEntry &p : kPrograms)
        e.*p.path = executablePath(programCommand(p.program, {}, {}, {}).program);
}
