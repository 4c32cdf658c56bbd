#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "editorfolderclaim.h"
#include "handofffiles.h"
#include "notelayout.h"
#include "notemenubar.h"
#include "notepopup.h"
#include "richtext/textfile.h"
#include "system/childprocesses.h"

class QGroupBox;
class QLabel;
class QStatusBar;

namespace ctl {
class FormTimer;
class RichTextBox;
} // namespace ctl

// The note editor window: one per thread, loaded when the launcher first touches it and
// unloaded when it closes. Its first activation turns the host's note into the file the rich
// text box loads; its close saves the note or hands it back (see noteclosing.cpp).
class NoteWindow : public QWidget {
    Q_OBJECT
public:
    // This thread's window, loaded when it is not.
    static NoteWindow *instance();
    // This thread's window when it is loaded, else null.
    static NoteWindow *loaded();
    // Whether this thread's window shows a note: from ShowPennot until it unloads.
    static bool isOpen();
    // Closes the window when it is loaded, with its closing steps. False when it stayed open
    // (a save that failed keeps the edits on screen).
    static bool unloadIfLoaded();
    // When the last launcher of the thread ends: closes the window and deletes it.
    static void release();

    ~NoteWindow() override;

    void setDeleteCommandVisible(bool visible);
    void setFrameCaption(const QString &caption);
    void setBackColour(std::int32_t oleColour);
    // Shows the window and gives it the focus; its first activation opens the note. The window
    // may have unloaded when this returns (a note that cannot be opened).
    void showNote();

    // Loads CheminFch into the box; Err is set when it cannot be loaded.
    void LoadFilAndIni(bool &Err);

    // How a close routine ended.
    enum class CloseOutcome { Done, EditsDeclined, SaveFailed };
    CloseOutcome QuitterEdition();
    // Saves the box into CheminFch when it was modified, asking first when AvecQuest. False when
    // the user declined. A write that fails raises an automation error (the file is untouched).
    bool SauveFich(bool AvecQuest);
    void Maj_StrOrChm();

    // Dessus from the window's own keep-on-top state and whether it is the active window.
    void TesterDessus();

    ctl::RichTextBox *box() const { return m_box; }
    bool isModified() const { return m_estModifie; }
    NotePopup &popup() { return m_popup; }

    // Runs a command of the popup menu or of the menu bar.
    void runCommand(CommandId id);

    // The menu bar: mode 1 shows it, 2 hides it, 3 toggles it; the window lays itself out again.
    void ActBarreMenu(std::int32_t &mode);
    bool menuBarVisible() const { return m_barreMenuVisible; }
    NoteMenuBar &menuBar() { return *m_menuBar; }
    // Where the controls are now, in twips.
    const NoteLayout &layout() const { return m_layout; }

    // Edit members. On a note that may not be changed, those that would change it do nothing.
    std::int32_t UndoType() const;
    std::int32_t RedoType() const;
    bool CanPaste() const;
    bool CanCutCopClr() const;
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    // Sets the popup's edit items (enabled states and undo captions) from the box.
    void UpdateItems();

    // The paragraph format window: opened docked and filled, or closed when it was opened here.
    void ActFenFormat();

    // The font dialog on the selection: only what the user changed is applied.
    void FmtPolice();
    // Sets nothing: the reply in lR is 0.
    void SetParaJustif(std::int32_t &lR);

signals:
    // The window has run its unload steps (Ferme is True).
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NoteWindow();
    void formLoad();
    void firstActivation();
    bool openFileNote();
    bool openTextNote();
    void unloadSteps();
    void boxMouseDown(short button, short shift, float x, float y);
    void openPopup(const QPoint &globalPos);
    QString boxRtf() const;
    void deleteTemporaryFiles();
    void markProduced(const QString &path);
    void deleteProducedSister(const QString &path);
    void showCommandFailure(const QString &reason);

    // Layout, click zones and the start-up timer.
    void layOut();
    void applyLayout();
    void zoneReleased(float x, double referenceWidthTwips);
    void timerTick();
    void toggleRuler();
    // The timer's part for the paragraph format window: docked again when the editor moved, the
    // focus given back when it asks.
    void serveParagraphWindow();

    // Edit and format commands.
    bool noteLocked() const;
    void selectAll();
    void setCharOffset(std::int32_t twips);
    void changeSelectionCase(int change);
    void prepareConversions();
    // Converts the note to RTF (true) or to plain text, into the file of the other extension.
    void convertNote(bool toRtf);

    // The hand-off to an outside editor (notehandoff.cpp) and the OCR commands (noteocr.cpp).
    void startHandOff(std::int32_t mode);
    void Lancer(std::int32_t mode);
    bool handOffRunning() const;
    void stopHandOff();
    // Ends the machine as the window unloads; the claim on the editor's folder stays until a
    // running editor ends.
    void leaveHandOff();
    void TimerWpd_Timer();
    void startEditor();
    void PreparerSav(const QString &folder);
    void RapatriFch(const QString &RepOrg, const QString &ChmFDst);
    // Whether the file at `target`, beside the exchange copy, holds an edit: the user's own file
    // with other bytes than those handed over, and not one RapatriFch brought.
    bool holdsEdit(const QString &target) const;
    // The folder the editor of `mode` saves its result into, shared by every note handed to it;
    // empty for an editor that saves only beside the exchange copy.
    QString editorFolder(std::int32_t mode) const;
    void takeBack();
    // Whether a file the editor left is taken back: one RapatriFch brought (its bytes), or the
    // user's own regular file written while the editor ran.
    HandedBack takesFile(const QString &file, QByteArray *bytes) const;
    // Ends the take-back: removes from the hand-off's folder what this window wrote there and
    // `taken`, keeping `kept` (a returned file that stays, told when the note is shown again),
    // then tells where what was not taken stays.
    void endTakeBack(const QString &taken, const QString &kept);
    // The returned file as the note's unsaved text, when it could not take its place. False when
    // it cannot be read as its extension says.
    bool takeReturnedText(const QString &returned);
    // The user declined to save the window's text: when that is a returned file's text, where
    // that file stays is told.
    void tellDeclinedReturnedText();
    // Whether the note may be written into `path`: a file there that this window did not write
    // is replaced only when the user says so.
    bool mayReplace(const QString &path);
    // The conversions' question: whether the file at `path` is to be replaced.
    bool askReplace(const QString &path);
    void MnuPopOcrNettoyer();
    void MnuPopOcrApprendre();
    void startOcrProgram(int program);
    void MnuPopOcrListCorr();
    // The dialogs of the edit menu (notedialogs.cpp).
    void mnuEdtTrouver();
    void mnuEdtSuivantppp();
    void mnuEdtSymboles();

    // Popup commands of this window.
    void MnuPopQuitter();
    void MnuPopEnregistrer();
    void MnuPopSupprDoc();
    void mnuPopMettreDessus();

    ctl::RichTextBox *m_box = nullptr;   // Bx_RTF
    ctl::RichTextBox *m_ruler = nullptr; // Bx_Règle
    QGroupBox *m_frame = nullptr;        // Fr_Notes
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusPanel = nullptr; // panel 1 of StatusBar1
    QLabel *m_format = nullptr;      // Lb_Format
    QLabel *m_strips[2] = {};        // Lb_3Bascules(0) and (1)
    ctl::FormTimer *m_timer1 = nullptr;
    NotePopup m_popup;
    std::unique_ptr<NoteMenuBar> m_menuBar;
    NoteLayout m_layout;
    bool m_barreMenuVisible = false;
    std::int32_t m_dernierHaut = 0;   // the editor's top and left at the paragraph window's
    std::int32_t m_dernierGauche = 0; // last docking, twips

    bool m_estModifie = false;
    bool m_noteLoaded = false; // the note reached the box (a text note is handed back only then)
    bool m_closing = false;
    bool m_shown = false; // showNote has run
    bool m_unloaded = false;
    QString m_tempBase; // a text note's temporary file without its extension
    // Files this window wrote; only these may go as the note's sister file.
    QSet<QString> m_produced;
    ctl::TextFile::Encoding m_encoding = ctl::TextFile::Encoding::Windows1252; // of a plain file

    // The hand-off machine.
    ctl::FormTimer *m_timerWpd = nullptr; // TimerWpd
    std::int16_t m_cptWpd = 0;            // CptWpd
    bool m_stepRunning = false;           // a step of the machine is under way
    ctl::ChildProcesses::Handle m_child = 0;
    // DateCopie's part: a digest of what the exchange copy held when the editor got it.
    QByteArray m_copyDigest;
    QString m_handOffFolder; // the hand-off's own folder
    // When the exchange copy was written and when the editor was seen ended (ns since 1970).
    std::int64_t m_startedAt = 0;
    std::int64_t m_endedAt = 0;
    FileIdentity m_noteSaved; // the note's file as the hand-off saved it
    // What RapatriFch wrote beside the exchange copy, with the bytes it wrote.
    QHash<QString, QByteArray> m_brought;
    // Files found where the editor saves that were not taken (another's, or dated outside).
    QStringList m_notTaken;
    // Files where the editor saves that were left there, an edited copy coming back instead.
    QStringList m_setAside;
    QString m_returnedKept;  // a returned file that did not take the note's place
    bool m_keptTold = false; // where m_returnedKept stays has been told
    // Returned files larger than any note, left where they are.
    QStringList m_tooLarge;
    // The files where the editor saves, as they were before it started.
    QList<EntryStamp> m_foundBefore;
    // The returned file whose text is the window's unsaved text: where that text stays when the
    // user declines to save it.
    QString m_returnedUnsaved;
    // The hand-off's claim on the folder its editor saves into.
    EditorFolderClaim m_editorFolderClaim;
};
