// The hand-off of the note to an outside editor: the note is saved into an exchange copy in a
// folder of the hand-off's own, the editor starts on it, and when it ends the file it wrote
// comes back as the note. A form timer of 20 ms runs the steps, so the window keeps working
// meanwhile; the note itself cannot be changed until the machine stops.
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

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
#include "system/filefaults.h"

namespace {

struct EditorEntry {
    std::int32_t mode;
    OutsideProgram program;
    QString EtatNote::*path;
    const char *refusal;  // after "Fichier en 'lecture seule'"
    const char *missing;  // at the menu
    const char *notFound; // at the start routine
};

const EditorEntry kEditors[] = {
    {1, OutsideProgram::Qjot, &EtatNote::CheminQjot, "Abandon de l'appel Qjot",
     "Editeur Qjot Introuvable", "Editeur Qjot introuvable"},
    {2, OutsideProgram::Atlantis, &EtatNote::CheminAtlantis, "Abandon de l'appel Atlantis",
     "Atlantis Nova Introuvable", "Atlantis Nova introuvable"},
    {3, OutsideProgram::WinWord, &EtatNote::CheminWinWord, "Abandon de l'appel WinWord",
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

// When a file was last written, at the file system's full resolution, and its size: what tells
// a copy the editor wrote again from the one it was given. Empty for a missing file.
QString fileStamp(const QString &path)
{
    std::error_code error;
    const std::filesystem::path p(path.toStdString());
    const auto written = std::filesystem::last_write_time(p, error);
    if (error)
        return {};
    const auto size = std::filesystem::file_size(p, error);
    if (error)
        return {};
    return QString::number(qint64(written.time_since_epoch().count())) + QLatin1Char('/') +
           QString::number(qulonglong(size));
}

// The note's path for a returned file of extension `ext`: the note's own when it has that
// extension in any case (MAJ.RTF stays MAJ.RTF), else the note's with the extension replaced.
QString notePathFor(const QString &notePath, const QString &ext)
{
    return extensionOf(notePath) == ext ? notePath : ChmExts(notePath, ext);
}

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
    m_cptWpd = 0;
    m_child = 0;
    m_startedAt = 0;
    m_endedAt = 0;
    m_returnedKept.clear();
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
                saveNoteFile(m_box, e.ChmCopie, plain, m_encoding);
                saveNoteFile(m_box, e.CheminFch, plain, m_encoding);
            } catch (const ctl::AutomationError &error) {
                // The editor would be given an old copy, and its result would replace the edits:
                // nothing starts, and the note stays modified.
                stopHandOff();
                QDir(m_handOffFolder).removeRecursively();
                noteMessage(QStringLiteral("Enregistrement impossible:\r\n") + error.description(),
                            ctl::MsgBoxStyle::Critical);
                return;
            }
            m_estModifie = false;
        }
        break;
    case 14:
        m_dateCopie = fileStamp(e.ChmCopie);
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
        if (!failed && !m_returnedKept.isEmpty())
            takeReturnedText(m_returnedKept);
        m_returnedKept.clear();
        RetablirDessus();
        break;
    }
    case 30:
        stopHandOff();
        removeHandOffFolder({});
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
    QString error;
    m_child = command.program.isEmpty()
                  ? 0
                  : ctl::ChildProcesses::start(command.program, command.arguments,
                                               programKey(editor->program), &error);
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

void NoteWindow::RapatriFch(const QString &RepOrg, const QString &ChmFDst)
{
    const QString destination = ChmFDst.left(ChmFDst.size() - 3);
    const QString copyStem = QFileInfo(ChmFDst).fileName();
    for (const QString &source : {QDir(RepOrg).filePath(QStringLiteral("SavNotes.")),
                                  QDir(RepOrg).filePath(copyStem.left(copyStem.size() - 3))}) {
        for (const char *ext : {"rtf", "txt"}) {
            const QString from = fileWithExtension(source, QString::fromLatin1(ext));
            // Only the user's own file, written while the editor ran: an older one, one dated
            // later, another user's, and the note's own file (saved after the copy) are not
            // what the editor wrote.
            QByteArray bytes;
            if (from.isEmpty() || sameFile(from, etatNote().CheminFch) ||
                !readHandedBackFile(from, m_startedAt, m_endedAt, &bytes))
                continue;
            // An editor may leave the exchange copy read-only: what it wrote replaces the copy
            // all the same (a forced replacement), and a write that fails keeps the old copy.
            const QString target = destination + QLatin1String(ext);
            if (ctl::FileLayer::isReadOnly(target))
                ctl::FileLayer::setReadOnly(target, false);
            ctl::FileLayer::writeFile(target, bytes);
        }
    }
}

void NoteWindow::takeBack()
{
    EtatNote &e = etatNote();
    if (e.ModeEditeur == 1)
        RapatriFch(QFileInfo(e.CheminQjot).absolutePath(), e.ChmCopie);
    else if (e.ModeEditeur == 2)
        RapatriFch(e.RepMesDocs, e.ChmCopie);
    if (QFileInfo::exists(e.ChmCopie) && fileStamp(e.ChmCopie) == m_dateCopie)
        ctl::FileLayer::removeFile(e.ChmCopie, true);

    struct Candidate {
        const char *ext;
        bool renames; // the note takes the extension of the returned file
    };
    static constexpr Candidate kCandidates[] = {{"rtf", true}, {"txt", true}, {"sav", false}};
    const QString copyStem = e.ChmCopie.left(e.ChmCopie.size() - 3);
    QString returned;
    QString notePath;
    for (const Candidate &c : kCandidates) {
        returned = fileWithExtension(copyStem, QString::fromLatin1(c.ext));
        if (!returned.isEmpty()) {
            notePath =
                c.renames ? notePathFor(e.CheminFch, QString::fromLatin1(c.ext)) : e.CheminFch;
            break;
        }
    }
    if (returned.isEmpty()) {
        removeHandOffFolder({});
        return;
    }
    // A file of the other extension that this window did not write is the user's: replaced only
    // when they say so. Otherwise both files stay and the returned text becomes the note's
    // unsaved text.
    if (!sameFile(notePath, e.CheminFch) && !mayReplace(notePath)) {
        m_returnedKept = returned;
        return;
    }
    // The returned file takes the note's place in one atomic replacement: when that fails, the
    // note file and the returned file both stay, and the returned text is the note's unsaved
    // text.
    QByteArray bytes;
    QString error;
    if (!ctl::FileLayer::readFile(returned, &bytes, &error) ||
        !ctl::FileLayer::writeFile(notePath, bytes, &error)) {
        noteMessage(
            QStringLiteral("Le texte rendu par l'éditeur n'a pas pu remplacer la note:\r\n") +
                error + QStringLiteral("\r\nIl reste dans:\r\n") + returned,
            ctl::MsgBoxStyle::Critical);
        m_returnedKept = returned;
        return;
    }
    e.CheminFch = notePath;
    removeHandOffFolder(returned);
}

void NoteWindow::takeReturnedText(const QString &returned)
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
    }
}

void NoteWindow::removeHandOffFolder(const QString &taken)
{
    // Something the editor wrote and nobody took back stays where the user can find it.
    if (!holdsFileSince(m_handOffFolder, m_startedAt, taken))
        QDir(m_handOffFolder).removeRecursively();
}
