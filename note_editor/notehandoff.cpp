// The hand-off of the note to an outside editor: the note is saved into an exchange copy in a
// folder of the hand-off's own, the editor starts on it, and when it ends the file it wrote
// comes back as the note. A form timer of 20 ms runs the steps, so the window keeps working
// meanwhile; the note itself cannot be changed until the machine stops.
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <memory>

#include "core/automationerror.h"
#include "etatnote.h"
#include "forms/formtimer.h"
#include "forms/messagebox.h"
#include "handofffiles.h"
#include "keepontop.h"
#include "notefile.h"
#include "notemessage.h"
#include "notepaths.h"
#include "notewindow.h"
#include "outsideprograms.h"
#include "richtext/box/richtextbox.h"
#include "richtext/rtfreader.h"
#include "system/filelayer.h"

namespace {

struct EditorEntry {
    std::int32_t mode;
    const char *name;
    OutsideProgram program;
    QString EtatNote::*path;
    const char *refusal;  // after "Fichier en 'lecture seule'"
    const char *missing;  // at the menu
    const char *notFound; // at the start routine
};

const EditorEntry kEditors[] = {
    {1, "Qjot", OutsideProgram::Qjot, &EtatNote::CheminQjot, "Abandon de l'appel Qjot",
     "Editeur Qjot Introuvable", "Editeur Qjot introuvable"},
    {2, "Atlantis", OutsideProgram::Atlantis, &EtatNote::CheminAtlantis,
     "Abandon de l'appel Atlantis", "Atlantis Nova Introuvable", "Atlantis Nova introuvable"},
    {3, "WinWord", OutsideProgram::WinWord, &EtatNote::CheminWinWord, "Abandon de l'appel WinWord",
     "MS WinWord Introuvable", "MS Word introuvable"},
};

const EditorEntry *editorOf(std::int32_t mode)
{
    for (const EditorEntry &e : kEditors)
        if (e.mode == mode)
            return &e;
    return nullptr;
}

bool isProgram(const QString &path)
{
    return !path.isEmpty() && !executablePath(path).isEmpty();
}

// The note's path for a returned file of extension `ext`: the note's own when it has that
// extension in any case (MAJ.RTF stays MAJ.RTF), else the note's with the extension replaced.
QString notePathFor(const QString &notePath, const QString &ext)
{
    return extensionOf(notePath) == ext ? notePath : ChmExts(notePath, ext);
}

// The names an editor saves under in its own folder, each without its extension: "SavNotes."
// and the exchange copy's name.
QStringList savedStems(const QString &folder, const QString &copy)
{
    const QString copyName = QFileInfo(copy).fileName();
    return {QDir(folder).filePath(QStringLiteral("SavNotes.")),
            QDir(folder).filePath(copyName.left(copyName.size() - 3))};
}

constexpr const char *kSavedExtensions[] = {"rtf", "txt"};

} // namespace

void NoteWindow::startHandOff(std::int32_t mode)
{
    EtatNote &e = etatNote();
    e.ModeEditeur = mode;
    const EditorEntry *editor = editorOf(mode);
    if (!editor)
        return;
    if (e.LectureSeule) {
        noteMessage(QStringLiteral("Fichier en 'lecture seule'\r\n") +
                        QString::fromUtf8(editor->refusal),
                    ctl::MsgBoxStyle::Exclamation, QStringLiteral("Attention"));
        return;
    }
    // One hand-off at a time: the editor already running keeps its file and its work.
    if (handOffRunning()) {
        noteMessage(QStringLiteral("Une édition externe est déjà en cours."),
                    ctl::MsgBoxStyle::Exclamation, QStringLiteral("Attention"));
        return;
    }
    if (!isProgram(e.*editor->path)) {
        noteMessage(QString::fromUtf8(editor->missing), ctl::MsgBoxStyle::Critical);
        return;
    }
    Lancer(mode);
}

void NoteWindow::Lancer(std::int32_t mode)
{
    const EditorEntry *editor = editorOf(mode);
    if (!editor || !isProgram(etatNote().*editor->path)) {
        noteMessage(QString::fromUtf8(editor ? editor->notFound : "") +
                        QStringLiteral("\r\nEdition impossible"),
                    ctl::MsgBoxStyle::Information);
        return;
    }
    // The folder the editor saves into is one slot for every note handed to it: while a note is
    // out to it, from this process or another of the user's, no other note is handed to it, so
    // that what is found there can only be this note's.
    if (const QString folder = editorFolder(mode); !folder.isEmpty()) {
        QString error;
        if (!m_editorFolderClaim.claim(folder, &error)) {
            noteMessage(error.isEmpty()
                            ? QStringLiteral("Une autre note est déjà en cours d'édition avec ") +
                                  QString::fromUtf8(editor->name) +
                                  QStringLiteral(", qui enregistre toutes les notes dans:\r\n") +
                                  folder + QStringLiteral("\r\nFermez d'abord cette édition-là.")
                            : QStringLiteral("Edition impossible:\r\n") + error,
                        ctl::MsgBoxStyle::Exclamation, QStringLiteral("Attention"));
            return;
        }
    }
    m_cptWpd = 0;
    m_child = 0;
    m_startedAt = 0;
    m_endedAt = 0;
    m_returnedKept.clear();
    m_copyDigest.clear();
    m_noteSaved = {};
    m_brought.clear();
    m_notTaken.clear();
    m_setAside.clear();
    m_keptTold = false;
    m_tooLarge.clear();
    m_foundBefore.clear();
    m_returnedUnsaved.clear();
    m_box->setReadOnly(true);
    m_timerWpd->setEnabled(true);
    m_timerWpd->setInterval(20);
}

bool NoteWindow::handOffRunning() const
{
    return m_timerWpd && m_timerWpd->Enabled();
}

void NoteWindow::stopHandOff()
{
    m_timerWpd->setEnabled(false);
    m_box->setReadOnly(false);
    m_editorFolderClaim.release();
}

void NoteWindow::leaveHandOff()
{
    m_timerWpd->setEnabled(false);
    // An editor still running may yet save into its folder: the claim stays until it ends.
    if (m_editorFolderClaim.isHeld() && m_child && ctl::ChildProcesses::isRunning(m_child)) {
        auto claim = std::make_shared<EditorFolderClaim>(std::move(m_editorFolderClaim));
        ctl::ChildProcesses::whenEnded(m_child, [claim] { claim->release(); });
    }
    m_editorFolderClaim.release();
}

QString NoteWindow::editorFolder(std::int32_t mode) const
{
    const EtatNote &e = etatNote();
    if (mode == 1)
        return QFileInfo(e.CheminQjot).absolutePath();
    if (mode == 2)
        return e.RepMesDocs;
    return {};
}

void NoteWindow::TimerWpd_Timer()
{
    // A step that asks or tells something runs the event loop: the ticks meanwhile are not
    // steps, so the take-back ends before the note is reloaded.
    if (m_stepRunning)
        return;
    const QScopedValueRollback<bool> running(m_stepRunning, true);
    EtatNote &e = etatNote();
    ++m_cptWpd;
    switch (m_cptWpd) {
    case 2: {
        // The exchange copy lies in a folder of this hand-off's own: nothing else writes there,
        // and nothing of anyone else's is deleted from it.
        QTemporaryDir folder(QDir(e.RepTmp).filePath(QStringLiteral("handoff-XXXXXX")));
        if (!folder.isValid()) {
            stopHandOff();
            noteMessage(QStringLiteral("Erreur fichier temporaire"), ctl::MsgBoxStyle::Critical);
            return;
        }
        folder.setAutoRemove(false);
        m_handOffFolder = folder.path();
        e.ChmCopie = QDir(m_handOffFolder)
                         .filePath(QStringLiteral("Sav") + QFileInfo(e.CheminFch).fileName());
        PreparerSav(m_handOffFolder);
        break;
    }
    case 3:
        if (e.ExtFch == QLatin1String("txt") || e.ExtFch == QLatin1String("rtf")) {
            const bool plain = e.ExtFch == QLatin1String("txt");
            try {
                const QByteArray bytes = noteFileBytes(m_box, plain, m_encoding);
                // What the editor gives back is taken only up to kReturnedFileLimit: a note
                // saved larger than that would be edited for nothing. Nothing is written and
                // nothing starts; the note stays as it is in the window.
                if (bytes.size() > kReturnedFileLimit) {
                    stopHandOff();
                    removeOwnFolder(m_handOffFolder, {});
                    noteMessage(QStringLiteral("La note dépasse ") + returnedFileLimitText() +
                                    QStringLiteral(" une fois enregistrée, la taille admise pour "
                                                   "une note rendue par l'éditeur: elle n'a pas "
                                                   "été confiée à ") +
                                    QString::fromUtf8(editorOf(e.ModeEditeur)->name) +
                                    QStringLiteral("."),
                                ctl::MsgBoxStyle::Exclamation, QStringLiteral("Attention"));
                    return;
                }
                writeNoteFile(e.ChmCopie, bytes);
                writeNoteFile(e.CheminFch, bytes);
            } catch (const ctl::AutomationError &error) {
                // The editor would be given an old copy, and its result would replace the edits:
                // nothing starts, and the note stays modified.
                stopHandOff();
                removeOwnFolder(m_handOffFolder, {e.ChmCopie});
                noteMessage(QStringLiteral("Enregistrement impossible:\r\n") + error.description(),
                            ctl::MsgBoxStyle::Critical);
                return;
            }
            m_estModifie = false;
            // What the returned text would be written over: the note as saved here.
            m_noteSaved = identityOf(e.CheminFch);
        }
        break;
    case 14:
        m_copyDigest = ownFileDigest(e.ChmCopie);
        break;
    case 15:
        if (QFileInfo::exists(e.ChmCopie)) {
            startEditor();
        } else {
            noteMessage(QStringLiteral("Erreur fichier temporaire"), ctl::MsgBoxStyle::Critical);
            m_cptWpd = 29;
        }
        break;
    case 27:
        if (m_child && ctl::ChildProcesses::isRunning(m_child))
            m_cptWpd = 26;
        else
            m_endedAt = timeNow();
        break;
    case 28:
        takeBack();
        break;
    case 29: {
        stopHandOff();
        bool failed = false;
        LoadFilAndIni(failed);
        // The returned file that did not take the note's place becomes the note's unsaved text;
        // when the note or that text cannot be shown, where it stays is told.
        if (!m_returnedKept.isEmpty()) {
            if (!failed && takeReturnedText(m_returnedKept))
                m_returnedUnsaved = m_returnedKept;
            else if (!m_keptTold)
                tellLeftBehind({m_returnedKept});
        }
        m_returnedKept.clear();
        RetablirDessus();
        break;
    }
    case 30:
        stopHandOff();
        removeOwnFolder(m_handOffFolder, {e.ChmCopie});
        break;
    default:
        break;
    }
}

void NoteWindow::startEditor()
{
    EtatNote &e = etatNote();
    const EditorEntry *editor = editorOf(e.ModeEditeur);
    if (!editor)
        return;
    const ProgramCommand command =
        programCommand(editor->program, e.ChmCopie, e.pModelWord, m_handOffFolder);
    LibererDessus();
    // The copy was written just before the start, by the same clock as anything the editor
    // writes: what is not older than the copy was written during this hand-off.
    m_startedAt = writtenAt(e.ChmCopie);
    // What lies where the editor saves before it starts is not its work, whatever its date says
    // (a folder on another machine dates files by that machine's clock): an earlier editor's
    // save that nobody took back stays what it is.
    if (const QString folder = editorFolder(e.ModeEditeur); !folder.isEmpty()) {
        for (const QString &stem : savedStems(folder, e.ChmCopie))
            for (const char *ext : kSavedExtensions)
                for (const QString &file : filesWithExtension(stem, QString::fromLatin1(ext)))
                    m_foundBefore.append(stampOf(file));
    }
    // The editor holds the claim on its folder with this window, through the claim's
    // descriptor: the claim ends only once both have let go of it, so no other note goes to that
    // folder while the editor runs, even after this window or this process has ended.
    QList<int> inherited;
    if (m_editorFolderClaim.isHeld())
        inherited.append(m_editorFolderClaim.descriptor());
    QString error;
    m_child = command.program.isEmpty()
                  ? 0
                  : ctl::ChildProcesses::start(command.program, command.arguments,
                                               programKey(editor->program), &error, inherited);
    if (!m_child) {
        m_endedAt = timeNow();
        noteMessage(QString::fromUtf8(editor->notFound) + QStringLiteral("\r\nEdition impossible"),
                    ctl::MsgBoxStyle::Information);
        // Straight to taking back: what the copy holds is the note as saved.
        m_cptWpd = 27;
    }
}

void NoteWindow::PreparerSav(const QString &folder)
{
    const QString copyName = QStringLiteral("Sav") + QFileInfo(etatNote().CheminFch).fileName();
    for (const QString &name : {copyName, QStringLiteral("SavNotes.xxx")}) {
        const QString path = QDir(folder).filePath(name);
        for (const char *ext : {"txt", "rtf", "doc"}) {
            const QString file = ChmExts(path, QString::fromLatin1(ext));
            if (QFileInfo::exists(file))
                ctl::FileLayer::removeFile(file);
        }
    }
}

bool NoteWindow::holdsEdit(const QString &target) const
{
    // What stands there and is not the user's own file (a link, another user's file) is replaced,
    // never written through; what this take-back brought is replaced by what comes later.
    if (!isOwnRegularFile(target) || m_brought.contains(target))
        return false;
    return ownFileDigest(target) != m_copyDigest;
}

void NoteWindow::RapatriFch(const QString &RepOrg, const QString &ChmFDst)
{
    const QString destination = ChmFDst.left(ChmFDst.size() - 3);
    for (const QString &source : savedStems(RepOrg, ChmFDst)) {
        for (const char *ext : kSavedExtensions) {
            // Every spelling of the name, the newest first; the first that is the user's own file,
            // written while the editor ran, comes back. An older one, one dated later, another
            // user's stay where they are, and the note's own file (saved after the copy) is not
            // what the editor wrote.
            QStringList refused;
            bool brought = false;
            const QString target = destination + QLatin1String(ext);
            for (const QString &from : filesWithExtension(source, QString::fromLatin1(ext))) {
                QByteArray bytes;
                if (sameFile(from, etatNote().CheminFch))
                    continue;
                if (!m_foundBefore.isEmpty() && m_foundBefore.contains(stampOf(from))) {
                    refused.append(from);
                    continue;
                }
                const HandedBack read =
                    readHandedBackFile(from, m_startedAt, m_endedAt + kClockSkewAllowed, &bytes);
                if (read == HandedBack::TooLarge)
                    m_tooLarge.append(from);
                if (read != HandedBack::Taken) {
                    if (read == HandedBack::NotTaken)
                        refused.append(from);
                    continue;
                }
                // A file saved where the editor saves stands for the note only while the file
                // beside the copy is the one handed over: an edited copy is what comes back (that
                // folder is shared by every note handed to the editor), and the file stays where
                // it is, told.
                if (holdsEdit(target)) {
                    m_setAside.append(from);
                    continue;
                }
                // An editor may leave the exchange copy read-only: what it wrote replaces the
                // copy all the same (a forced replacement), and a write that fails keeps the old
                // copy.
                if (isOwnRegularFile(target) && ctl::FileLayer::isReadOnly(target))
                    ctl::FileLayer::setReadOnly(target, false);
                if (ctl::FileLayer::replaceFile(target, bytes)) {
                    m_brought.insert(target, bytes);
                    brought = true;
                    break;
                }
                refused.append(from);
            }
            if (!brought)
                m_notTaken.append(refused);
        }
    }
}

HandedBack NoteWindow::takesFile(const QString &file, QByteArray *bytes) const
{
    for (auto brought = m_brought.cbegin(); brought != m_brought.cend(); ++brought) {
        if (sameFile(brought.key(), file)) {
            *bytes = brought.value();
            return HandedBack::Taken;
        }
    }
    return readHandedBackFile(file, m_startedAt, m_endedAt + kClockSkewAllowed, bytes);
}

void NoteWindow::takeBack()
{
    EtatNote &e = etatNote();
    if (e.ModeEditeur == 1)
        RapatriFch(QFileInfo(e.CheminQjot).absolutePath(), e.ChmCopie);
    else if (e.ModeEditeur == 2)
        RapatriFch(e.RepMesDocs, e.ChmCopie);
    // The copy holding what it held when the editor got it was not changed, whatever its size
    // and date: it goes. A changed one is never deleted unless taken back.
    if (!m_copyDigest.isEmpty() && ownFileDigest(e.ChmCopie) == m_copyDigest)
        ctl::FileLayer::removeFile(e.ChmCopie, true);

    struct Candidate {
        const char *ext;
        bool renames; // the note takes the extension of the returned file
    };
    static constexpr Candidate kCandidates[] = {{"rtf", true}, {"txt", true}, {"sav", false}};
    const QString copyStem = e.ChmCopie.left(e.ChmCopie.size() - 3);
    QString returned;
    QString notePath;
    QByteArray bytes;
    // Every spelling of each name is tried, the newest first; one that is not taken stays in the
    // hand-off's folder, which then stays and is told.
    for (const Candidate &c : kCandidates) {
        for (const QString &file : filesWithExtension(copyStem, QString::fromLatin1(c.ext))) {
            const HandedBack read = takesFile(file, &bytes);
            if (read == HandedBack::TooLarge)
                m_tooLarge.append(file);
            if (read == HandedBack::Taken) {
                returned = file;
                notePath =
                    c.renames ? notePathFor(e.CheminFch, QString::fromLatin1(c.ext)) : e.CheminFch;
                break;
            }
        }
        if (!returned.isEmpty())
            break;
    }
    if (returned.isEmpty()) {
        endTakeBack({}, {});
        return;
    }
    // What does not load as the note (no RTF where RTF is expected) replaces nothing: the note's
    // file stays, and so does the returned file, told.
    if (extensionOf(notePath) != QLatin1String("txt") && !ctl::RtfReader::isRtf(bytes)) {
        endTakeBack({}, returned);
        tellLeftBehind({returned},
                       QStringLiteral("Le fichier rendu par l'éditeur n'est pas un document RTF: "
                                      "la note n'a pas été remplacée."));
        return;
    }
    // A file of the other extension that this window did not write is the user's, and so is the
    // note's own file when someone rewrote it meanwhile: replaced only when they say so.
    // Otherwise both files stay and the returned text becomes the note's unsaved text.
    const bool noteFile = sameFile(notePath, e.CheminFch);
    const FileIdentity now = identityOf(notePath);
    if (noteFile ? (now.exists && now != m_noteSaved && !askReplace(notePath))
                 : !mayReplace(notePath)) {
        m_returnedKept = returned;
        endTakeBack({}, returned);
        return;
    }
    // The returned file takes the note's place in one atomic replacement, with the bytes that
    // were checked: when that fails, the note file and the returned file both stay, and the
    // returned text is the note's unsaved text.
    QString error;
    if (!ctl::FileLayer::writeFile(notePath, bytes, &error)) {
        noteMessage(
            QStringLiteral("Le texte rendu par l'éditeur n'a pas pu remplacer la note:\r\n") +
                error + QStringLiteral("\r\nIl reste dans:\r\n") + returned,
            ctl::MsgBoxStyle::Critical);
        m_returnedKept = returned;
        m_keptTold = true;
        endTakeBack({}, returned);
        return;
    }
    e.CheminFch = notePath;
    endTakeBack(returned, {});
}

void NoteWindow::endTakeBack(const QString &taken, const QString &kept)
{
    QStringList own = m_brought.keys();
    if (!taken.isEmpty())
        own.append(taken);
    own.removeAll(kept);
    const bool gone = removeOwnFolder(m_handOffFolder, own);
    // Where what the editor left and nothing took stays: the files left where it saves because
    // an edited copy came back instead; the files refused there when nothing came back; and the
    // hand-off's folder when something is left in it. A returned file kept is told on its own,
    // when the note is shown again.
    QStringList stays = m_setAside;
    if (kept.isEmpty()) {
        if (taken.isEmpty())
            stays.append(m_notTaken);
        // A folder left only for files too large to take is told with them, below.
        if (!gone && (m_tooLarge.isEmpty() || !holdsOnly(m_handOffFolder, m_tooLarge)))
            stays.append(m_handOffFolder);
    }
    tellLeftBehind(stays);
    // Files larger than any note were not read: told with the reason.
    tellLeftBehind(m_tooLarge, QStringLiteral("Le fichier rendu par l'éditeur dépasse ") +
                                   returnedFileLimitText() +
                                   QStringLiteral(", la taille admise pour une note: il n'a "
                                                  "pas été repris."));
}

bool NoteWindow::takeReturnedText(const QString &returned)
{
    const QString ext = extensionOf(returned);
    const bool plain = ext == QLatin1String("txt") ||
                       (ext == QLatin1String("sav") && etatNote().ExtFch == QLatin1String("txt"));
    try {
        const ctl::TextFile::Encoding encoding = loadNoteFile(m_box, returned, plain);
        if (plain)
            m_encoding = encoding;
        m_estModifie = true;
    } catch (const ctl::AutomationError &) {
        // Not readable as its extension says: the note stays as it was loaded.
        return false;
    }
    return true;
}
