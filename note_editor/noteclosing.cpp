// Closing the editor window and saving its note.
#include <QFileInfo>

#include "core/automationerror.h"
#include "etatnote.h"
#include "forms/messagebox.h"
#include "keepontop.h"
#include "notefile.h"
#include "notemessage.h"
#include "notepaths.h"
#include "notewindow.h"
#include "paragraphdialog.h"
#include "richtext/box/richtextbox.h"
#include "system/filelayer.h"
#include "windowgeometry.h"

namespace {

const QString kSaveQuestion = QStringLiteral("Voulez-vous enregistrer les modifs en cours");

bool isPlainText()
{
    return etatNote().ExtFch == QLatin1String("txt");
}

// A save that failed: the note file is as it was, the edits are still in the window.
void reportSaveFailure(const ctl::AutomationError &error)
{
    noteMessage(QStringLiteral("Echec de l'enregistrement du fichier:\r\n") + etatNote().CheminFch +
                    QStringLiteral("\r\n") + error.description(),
                ctl::MsgBoxStyle::Critical, QStringLiteral("Erreur"));
}

} // namespace

NoteWindow::CloseOutcome NoteWindow::QuitterEdition()
{
    EtatNote &e = etatNote();
    if (e.LectureSeule && m_estModifie) {
        noteMessage(QStringLiteral("Attribut 'Lecture Seule'\r\nAbandon des modifications"),
                    ctl::MsgBoxStyle::Exclamation, QStringLiteral("Attention"));
        return CloseOutcome::Done;
    }
    if (e.EstFichier) {
        try {
            if (!SauveFich(true))
                tellDeclinedReturnedText();
        } catch (const ctl::AutomationError &error) {
            reportSaveFailure(error);
            return CloseOutcome::SaveFailed;
        }
        e.pStrOrchm = e.CheminFch;
        // Only a sister file this editor wrote itself goes; the host's own files stay.
        if (isPlainText() && QFileInfo::exists(ChmExts(e.CheminFch, QStringLiteral("txt"))))
            deleteProducedSister(ChmExts(e.CheminFch, QStringLiteral("rtf")));
        else if (QFileInfo::exists(ChmExts(e.CheminFch, QStringLiteral("rtf"))))
            deleteProducedSister(ChmExts(e.CheminFch, QStringLiteral("txt")));
    } else if (m_estModifie) {
        if (noteMessage(kSaveQuestion, ctl::MsgBoxStyle::YesNo) == ctl::MsgBoxResult::No) {
            tellDeclinedReturnedText();
            return CloseOutcome::EditsDeclined;
        }
        e.pStrOrchm = isPlainText() ? m_box->Text() : boxRtf();
    }
    try {
        saveWindowGeometry(this, e.pSScleReg);
    } catch (const ctl::AutomationError &) {
        // The place of the window is not worth keeping the note open for.
    }
    try {
        ParagraphDialog::unloadIfLoaded();
    } catch (...) {
        // Nothing keeps the window from closing.
    }
    return CloseOutcome::Done;
}

bool NoteWindow::SauveFich(bool AvecQuest)
{
    if (!m_estModifie)
        return true;
    if (AvecQuest && noteMessage(kSaveQuestion, ctl::MsgBoxStyle::YesNo) == ctl::MsgBoxResult::No)
        return false;
    EtatNote &e = etatNote();
    const QString T = ChmExts(e.CheminFch, QStringLiteral("txt"));
    const QString R = ChmExts(T, QStringLiteral("rtf"));
    const bool plain = isPlainText();
    saveNoteFile(m_box, e.CheminFch, plain, m_encoding);
    markProduced(e.CheminFch);
    if (QFileInfo::exists(T) && QFileInfo::exists(R))
        deleteProducedSister(plain ? R : T);
    m_estModifie = false;
    m_returnedUnsaved.clear();
    return true;
}

void NoteWindow::tellDeclinedReturnedText()
{
    // The text an outside editor returned was the window's unsaved text: it is not lost, and the
    // user is told where it stays.
    if (!m_returnedUnsaved.isEmpty() && QFileInfo::exists(m_returnedUnsaved))
        tellLeftBehind({m_returnedUnsaved});
    m_returnedUnsaved.clear();
}

void NoteWindow::Maj_StrOrChm()
{
    EtatNote &e = etatNote();
    if (e.EstFichier || e.LectureSeule || !m_noteLoaded)
        return;
    if (e.ExtFch == QLatin1String("txt"))
        e.pStrOrchm = m_box->Text();
    else if (e.ExtFch == QLatin1String("rtf"))
        e.pStrOrchm = boxRtf();
}

void NoteWindow::MnuPopQuitter()
{
    // The close hands the text back itself, once the user has answered its question.
    LibererDessus();
    close();
}

void NoteWindow::MnuPopEnregistrer()
{
    EtatNote &e = etatNote();
    try {
        SauveFich(false);
    } catch (const ctl::AutomationError &error) {
        reportSaveFailure(error);
        return;
    }
    if (e.EstFichier)
        e.pStrOrchm = e.CheminFch;
    else
        e.pStrOrchm = isPlainText() ? m_box->Text() : boxRtf();
}

void NoteWindow::MnuPopSupprDoc()
{
    EtatNote &e = etatNote();
    const int answer = noteMessage(
        QStringLiteral("Voulez-vous vraiment supprimer le document\r\nen cours d'édition:\r\n") +
            e.pStrOrchm,
        ctl::MsgBoxStyle::YesNo, QStringLiteral("Attention"));
    if (answer == ctl::MsgBoxResult::No)
        return;
    QString error;
    if (!ctl::FileLayer::removeFile(e.CheminFch, true, &error))
        ctl::raiseError(75, error);
    e.DocSupprime = true;
    e.pStrOrchm.clear();
    close();
}

void NoteWindow::mnuPopMettreDessus()
{
    if (etatNote().Dessus == 1)
        LibererDessus();
    else
        RetablirDessus();
}
