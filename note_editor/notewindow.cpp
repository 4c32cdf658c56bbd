/*
 * Builds the note editor window, one per thread through a thread-local pointer. instance() creates
 * and loads it, and showNote shows it. The first activation restores the geometry, opens the note
 * as its own file or as a temporary file written from its text, and loads it into the rich text
 * box. Closing runs QuitterEdition unless the document was deleted; unloadSteps then stops the
 * timer, drops the paragraph window and temporary files, and parks the window for deletion. Popup
 * and menu bar choices reach runCommand, which finds the id in a table and reports thrown errors
 * in a message box.
 */
#include "notewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>
#include <iterator>

#include "casechange.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "etatnote.h"
#include "flavour.h"
#include "forms/formtimer.h"
#include "forms/messagebox.h"
#include "keepontop.h"
#include "notefile.h"
#include "notemessage.h"
#include "notepaths.h"
#include "outsideprograms.h"
#include "paragraphdialog.h"
#include "paragraphformat.h"
#include "richtext/box/richtextbox.h"
#include "system/filelayer.h"
#include "tempnotes.h"
#include "textselection.h"
#include "windowgeometry.h"

namespace {

// The window that instance() hands out. Being a QPointer, it reads null once the window is
// deleted, and unloadSteps also clears it.
thread_local QPointer<NoteWindow> currentWindow;
// A window that has unloaded, until it is deleted: by the event loop, or at the latest when the
// next window loads or the last launcher ends, for hosts that do not return to the loop.
thread_local QPointer<NoteWindow> unloadedWindow;

// A style item of the menu bar: "Standard" applies the defaults through a slot never saved.
void applyStyleSlot(std::size_t slot)
{
    // slot indexes NomsStyles, which formLoad fills with four names, so slots 1 to 3 are in range.
    ParagraphDialog::instance()->ApplyStyFromName(slot == 0 ? QStringLiteral("xyzxyz")
                                                            : etatNote().NomsStyles[slot]);
}

void deleteUnloadedWindow()
{
    // Deleting null does nothing, so this can be called when no window is waiting; the QPointer
    // then turns null by itself.
    delete unloadedWindow.data();
}

// The RTF of a new, empty note file: three lines, each ended by CR LF.
const char *const kEmptyRtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fnil"
                              "\\fcharset0 Arial;}}\r\n"
                              "\\viewkind4\\uc1\\pard\\fs20\r\n"
                              "\\par }\r\n";

// The fixed content of the ruler line: 37 bars with 7 dashes between them.
QString rulerRtf()
{
    QString bars = QStringLiteral("|");
    // Each pass adds 8 characters, so the bar line is 1 + 36 × 8 = 289 characters long.
    for (int i = 0; i < 36; ++i)
        bars += QStringLiteral("-------|");
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
                          "Times New Roman;}}\r\n\\viewkind4\\uc1\\pard\\lang1036\\f0\\fs23 ") +
           bars + QStringLiteral("\r\n\\par }");
}

// Creates the file of a missing note: the three lines of an empty RTF document. A failure goes
// to the caller.
void CreFVideRtf(const QString &ChmFch)
{
    QString error;
    // The write error's text goes to raiseError; openFileNote catches ctl::AutomationError around
    // this call and treats it as a failed open.
    if (!ctl::FileLayer::writeFile(ChmFch, QByteArray(kEmptyRtf), &error))
        ctl::raiseError(75, error);
}

} // namespace

NoteWindow *NoteWindow::instance()
{
    // A current window is reused. Otherwise the previously unloaded window is deleted first, then
    // a new one is built, and formLoad runs before it is returned.
    if (!currentWindow) {
        deleteUnloadedWindow();
        currentWindow = new NoteWindow;
        currentWindow->formLoad();
    }
    return currentWindow;
}

NoteWindow *NoteWindow::loaded()
{
    return currentWindow;
}

bool NoteWindow::isOpen()
{
    // Open means shown through showNote and not yet unloaded, so a window made by instance() but
    // never shown is loaded yet not open.
    return currentWindow && currentWindow->m_shown && !currentWindow->m_unloaded;
}

bool NoteWindow::unloadIfLoaded()
{
    NoteWindow *window = currentWindow;
    if (!window)
        return true;
    // The close can be refused, for example when saving fails in closeEvent. The result is true
    // only when currentWindow no longer points at this window, which unloadSteps ensures once a
    // close goes through.
    window->close();
    return currentWindow != window;
}

void NoteWindow::release()
{
    // Deletes at once rather than waiting for the event loop, but only when the close went
    // through.
    if (unloadIfLoaded())
        deleteUnloadedWindow();
}

NoteWindow::NoteWindow() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QString::fromLatin1(flavour().windowName));
    setWindowTitle(QStringLiteral("   Pennotel"));
    setDesignGeometry(this);

    // Menu bar items call back into runCommand, the same path the popup takes.
    m_menuBar = std::make_unique<NoteMenuBar>(this, [this](CommandId id) { runCommand(id); });
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Fr_Notes"));
    m_box = new ctl::RichTextBox(m_frame);
    m_box->setObjectName(QStringLiteral("Bx_RTF"));
    for (int i = 0; i < 2; ++i) {
        m_strips[i] = new QLabel(m_frame);
        m_strips[i]->setObjectName(QStringLiteral("Lb_3Bascules(%1)").arg(i));
        // The window sees each strip's events first, through its own eventFilter.
        m_strips[i]->installEventFilter(this);
    }
    // The ruler lies over the strip, which takes the clicks while the ruler is hidden.
    m_ruler = new ctl::RichTextBox(m_frame);
    m_ruler->setObjectName(QStringLiteral("Bx_Règle"));
    m_format = new QLabel(m_frame);
    m_format->setObjectName(QStringLiteral("Lb_Format"));
    // Its right edge is what the layout keeps in place.
    m_format->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusPanel = new QLabel(m_statusBar);
    m_statusPanel->setObjectName(QStringLiteral("Panel1"));
    m_statusBar->addWidget(m_statusPanel);

    m_timer1 = new ctl::FormTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer1, &ctl::FormTimer::Timer, this, &NoteWindow::timerTick);
    m_timerWpd = new ctl::FormTimer(this);
    m_timerWpd->setObjectName(QStringLiteral("TimerWpd"));
    m_timerWpd->setEnabled(false);
    connect(m_timerWpd, &ctl::FormTimer::Timer, this, &NoteWindow::TimerWpd_Timer);

    m_layout = designedNoteLayout();
    // The eleven menus start hidden; formLoad sets m_barreMenuVisible to false to match.
    m_menuBar->setMenusVisible(false);
    applyLayout();

    // Any change in the box marks the note modified; LoadFilAndIni clears the flag after each
    // load.
    connect(m_box, &ctl::RichTextBox::Change, this, [this] { m_estModifie = true; });
    connect(m_box, &ctl::RichTextBox::MouseDown, this, &NoteWindow::boxMouseDown);
    // The ruler's release point, together with the text box's width, is handed to zoneReleased.
    connect(m_ruler, &ctl::RichTextBox::MouseUp, this,
            [this](short, short, float x, float) { zoneReleased(x, m_box->Width()); });
}

NoteWindow::~NoteWindow() = default;

void NoteWindow::formLoad()
{
    EtatNote &e = etatNote();
    // Rich text with several levels of undo, in several code pages.
    m_box->setTextMode(ctl::RichTextBox::RichText | ctl::RichTextBox::MultiLevelUndo |
                       ctl::RichTextBox::MultiCodePage);
    e.FenFmtOuverte = false;
    e.PremiereActivation = true;
    // The start-up timer's ticks (focus, keep-on-top, docking) come with the window's layout.
    m_timer1->setInterval(10);
    m_timer1->setEnabled(true);
    e.CptDemarrage = 0;
    m_barreMenuVisible = false;
    e.NomsStyles = {QStringLiteral("Standard"), QStringLiteral("Para 1"), QStringLiteral("Para 2"),
                    QStringLiteral("Para 3")};
    e.FenParaChargee = false;
    m_ruler->setTextRTF(rulerRtf());
    // The ruler gets its fixed text once here and starts hidden.
    m_ruler->hide();
    // The keep-on-top tick starts set, alongside the RetablirDessus call; TesterDessus later
    // resets it from the window flag and from whether the window is active.
    m_popup.setChecked(CommandId::MettreDessus, true);
    RetablirDessus();
}

void NoteWindow::setDeleteCommandVisible(bool visible)
{
    m_popup.setVisible(CommandId::SupprDoc, visible);
}

void NoteWindow::setFrameCaption(const QString &caption)
{
    m_frame->setTitle(caption);
}

void NoteWindow::setBackColour(std::int32_t oleColour)
{
    QPalette p = palette();
    // The value is an OLE colour number converted by ctl::colorFromOle; autofill makes the
    // palette's Window colour actually paint.
    p.setColor(QPalette::Window, ctl::colorFromOle(std::uint32_t(oleColour)));
    setPalette(p);
    setAutoFillBackground(true);
}

void NoteWindow::showNote()
{
    // firstActivation may close the window. The guard catches deletion, m_unloaded catches an
    // unload not yet followed by deletion, and either one stops the raise and the focus.
    QPointer<NoteWindow> guard(this);
    m_shown = true;
    show();
    // This is called both here and from changeEvent; PremiereActivation lets only the first of the
    // two calls do the work.
    firstActivation();
    if (!guard || m_unloaded)
        return;
    raise();
    activateWindow();
    m_box->SetFocus();
}

void NoteWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        firstActivation();
}

void NoteWindow::firstActivation()
{
    EtatNote &e = etatNote();
    // The flag is cleared before any work, so a re-entrant activation, such as one from a message
    // box below, returns at once.
    if (!e.PremiereActivation || m_unloaded)
        return;
    e.PremiereActivation = false;

    restoreWindowGeometry(this, e.pSScleReg);
    e.RepTmp = DossierTemp();
    InitCheminsApplis(this);

    // A file note opens its own path. A text note is first written to a temporary file, so both
    // kinds then load from CheminFch.
    if (!(e.EstFichier ? openFileNote() : openTextNote())) {
        noteMessage(QStringLiteral("Echec ouverture fichier:\r\n") + e.CheminFch,
                    ctl::MsgBoxStyle::Critical, QStringLiteral("Erreur"));
        close();
        return;
    }
    bool failed = false;
    LoadFilAndIni(failed);
    if (failed) {
        close();
        return;
    }
    m_noteLoaded = true;
    // A note that may not be changed cannot be typed into.
    m_box->setLocked(e.LectureSeule);
}

bool NoteWindow::openFileNote()
{
    EtatNote &e = etatNote();
    m_popup.setVisible(CommandId::Enregistrer, true);
    e.ExtFch = extensionOf(e.CheminFch);
    try {
        if (!QFileInfo::exists(e.CheminFch)) {
            // Only txt and rtf files are created. A missing file with any other extension is left
            // to the existence check below, which fails the open.
            if (e.ExtFch == QLatin1String("txt")) {
                QString error;
                if (!ctl::FileLayer::writeFile(e.CheminFch, {}, &error))
                    ctl::raiseError(75, error);
                // Recorded as made by the editor, so that deleteProducedSister may remove it
                // later.
                markProduced(e.CheminFch);
            } else if (e.ExtFch == QLatin1String("rtf")) {
                CreFVideRtf(e.CheminFch);
                markProduced(e.CheminFch);
            }
        }
    } catch (const ctl::AutomationError &) {
        return false;
    }
    // A file that is still missing has no attributes to read.
    if (!QFileInfo::exists(e.CheminFch))
        return false;
    e.LectureSeule = ctl::FileLayer::isReadOnly(e.CheminFch);
    return true;
}

bool NoteWindow::openTextNote()
{
    EtatNote &e = etatNote();
    e.EstFichier = false;
    m_popup.setVisible(CommandId::Enregistrer, false);
    // The first five characters are tested without regard to case: text starting with "{\rtf" goes
    // to an rtf temporary file, and anything else to a txt one.
    const bool rtf = e.pStrOrchm.left(5).toLower() == QLatin1String("{\\rtf");
    e.CheminFch = rtf ? ChmTempRtf() : ChmTempTxt();
    if (e.CheminFch.isEmpty())
        return false;
    // For "/tmp/n1.rtf" the base is "/tmp/n1.", to which deleteTemporaryFiles adds both "txt" and
    // "rtf" at unload.
    m_tempBase = e.CheminFch.left(e.CheminFch.size() - 3);
    return EcrireTexteFich(e.pStrOrchm, e.CheminFch);
}

void NoteWindow::LoadFilAndIni(bool &Err)
{
    EtatNote &e = etatNote();
    Err = false;
    m_statusPanel->setText(EspDvtDer(e.CheminFch));
    e.ExtFch = extensionOf(e.CheminFch);
    const bool plain = e.ExtFch == QLatin1String("txt");
    try {
        // For txt the format label is set before loading; for rtf it is set only after a load that
        // did not throw, so a failed rtf load keeps the old label.
        if (plain)
            m_format->setText(QString::fromUtf8(flavour().formatTxt));
        m_encoding = loadNoteFile(m_box, e.CheminFch, plain);
        if (!plain)
            m_format->setText(QString::fromUtf8(flavour().formatRtf));
    } catch (const ctl::AutomationError &) {
        noteMessage(QStringLiteral("Impossible de Charger le fichier\r\n") + e.CheminFch,
                    ctl::MsgBoxStyle::Critical);
        Err = true;
        return;
    }
    // Cleared after loading, so the note starts unmodified whatever Change signals the load
    // raised.
    m_estModifie = false;
}

void NoteWindow::TesterDessus()
{
    // The note counts as on top only when the stay-on-top flag is set and the window is active.
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint) && isActiveWindow();
    etatNote().Dessus = onTop ? 1 : 0;
    m_popup.setChecked(CommandId::MettreDessus, onTop);
}

void NoteWindow::boxMouseDown(short button, short, float x, float y)
{
    // Only button 2 opens the popup. The position arrives in twips and is turned into pixels
    // inside the box before mapping to the screen.
    if (button != 2)
        return;
    const QPoint local(ctl::pixelsFromTwipsX(x), ctl::pixelsFromTwipsY(y));
    openPopup(m_box->mapToGlobal(local));
}

QString NoteWindow::boxRtf() const
{
    return m_box->TextRTF();
}

void NoteWindow::openPopup(const QPoint &globalPos)
{
    // When the shared state says on top, the flag is put back before TesterDessus reads it.
    if (etatNote().Dessus == 1)
        RetablirDessus();
    TesterDessus();
    // The edit and conversion items as they stand now.
    UpdateItems();
    prepareConversions();
    m_popup.setChecked(CommandId::MettreDessus, etatNote().Dessus != 0);
    // show() returns the chosen id for runCommand to run; an id with no entry in its table does
    // nothing.
    runCommand(m_popup.show(globalPos));
}

void NoteWindow::closeEvent(QCloseEvent *event)
{
    // A further close after unloading is accepted without running the steps again.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A close asked for while QuitterEdition is still running, for example from inside one of its
    // questions, is refused rather than nested.
    if (m_closing) {
        event->ignore();
        return;
    }
    m_closing = true;
    bool close = true;
    try {
        EtatNote &e = etatNote();
        if (!e.DocSupprime) {
            LibererDessus();
            const CloseOutcome outcome = QuitterEdition();
            // Only a failed save keeps the window open; every other outcome closes it.
            close = outcome != CloseOutcome::SaveFailed;
            // Maj_StrOrChm runs only for a text note whose editing ended with Done.
            if (outcome == CloseOutcome::Done && !e.EstFichier)
                Maj_StrOrChm();
        }
    } catch (...) {
        // QuitterEdition reports its own failures; nothing else may keep the window open.
    }
    m_closing = false;
    if (!close) {
        event->ignore();
        return;
    }
    event->accept();
    unloadSteps();
}

void NoteWindow::unloadSteps()
{
    // Set first, so closeEvent accepts any further close, and showNote and firstActivation stop.
    m_unloaded = true;
    m_timer1->setEnabled(false);
    // A running outside editor keeps its file and its work; only the machine ends.
    leaveHandOff();
    try {
        ParagraphDialog::unloadIfLoaded();
    } catch (...) {
        // Nothing keeps the window from unloading.
    }
    deleteTemporaryFiles();
    if (currentWindow == this)
        currentWindow = nullptr;
    // Only one window is parked at a time, so any earlier unloaded window is deleted now. This one
    // takes its place and is also queued with deleteLater.
    deleteUnloadedWindow();
    unloadedWindow = this;
    deleteLater();
    etatNote().Ferme = true;
    // Ferme is set before the signal, so listeners already see the note as closed.
    emit unloaded();
}

void NoteWindow::deleteTemporaryFiles()
{
    if (m_tempBase.isEmpty())
        return;
    for (const char *ext : {"txt", "rtf"})
        ctl::FileLayer::removeFile(m_tempBase + QLatin1String(ext), true);
    m_tempBase.clear();
}

void NoteWindow::markProduced(const QString &path)
{
    // Stored as an absolute path, so the same file named two ways still matches in
    // deleteProducedSister.
    m_produced.insert(QFileInfo(path).absoluteFilePath());
}

void NoteWindow::deleteProducedSister(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!m_produced.contains(absolute))
        return;
    // The entry is forgotten only when the removal succeeds, so a failed removal can be tried
    // again later.
    if (ctl::FileLayer::removeFile(path, false))
        m_produced.remove(absolute);
}

void NoteWindow::showCommandFailure(const QString &reason)
{
    noteCommandFailure(reason);
}

void NoteWindow::runCommand(CommandId id)
{
    using Run = void (*)(NoteWindow &);
    // One row per command id, each with a captureless lambda; the static table is searched
    // linearly on every call.
    struct Command {
        CommandId id;
        Run run;
    };
    // The commands of the popup and of the menu bar that this window runs itself. The items that
    // are missing here come with the dialogs and routines they run.
    static const Command kCommands[] = {
        // Outside editors, OCR tools and the dialogs of the edit menu.
        {CommandId::Qjot, [](NoteWindow &w) { w.startHandOff(1); }},
        {CommandId::Atlantis, [](NoteWindow &w) { w.startHandOff(2); }},
        {CommandId::MsWord, [](NoteWindow &w) { w.startHandOff(3); }},
        {CommandId::OcrReadIris, [](NoteWindow &w) { w.startOcrProgram(0); }},
        {CommandId::OcrFineReader7, [](NoteWindow &w) { w.startOcrProgram(1); }},
        {CommandId::OcrApprendre, [](NoteWindow &w) { w.MnuPopOcrApprendre(); }},
        {CommandId::OcrNettoyer, [](NoteWindow &w) { w.MnuPopOcrNettoyer(); }},
        {CommandId::OcrListCorr, [](NoteWindow &w) { w.MnuPopOcrListCorr(); }},
        {CommandId::EdtTrouver, [](NoteWindow &w) { w.mnuEdtTrouver(); }},
        {CommandId::EdtSuivant, [](NoteWindow &w) { w.mnuEdtSuivantppp(); }},
        {CommandId::EdtSymboles, [](NoteWindow &w) { w.mnuEdtSymboles(); }},
        {CommandId::Cut, [](NoteWindow &w) { w.Cut(); }},
        {CommandId::Copy, [](NoteWindow &w) { w.Copy(); }},
        {CommandId::Paste, [](NoteWindow &w) { w.Paste(); }},
        {CommandId::Clear, [](NoteWindow &w) { w.Clear(); }},
        {CommandId::Undo, [](NoteWindow &w) { w.Undo(); }},
        {CommandId::Redo, [](NoteWindow &w) { w.Redo(); }},
        {CommandId::RichTextText, [](NoteWindow &w) { w.convertNote(false); }},
        {CommandId::TextRichText, [](NoteWindow &w) { w.convertNote(true); }},
        {CommandId::SupprDoc, [](NoteWindow &w) { w.MnuPopSupprDoc(); }},
        {CommandId::MettreDessus, [](NoteWindow &w) { w.mnuPopMettreDessus(); }},
        {CommandId::Enregistrer, [](NoteWindow &w) { w.MnuPopEnregistrer(); }},
        {CommandId::Quitter, [](NoteWindow &w) { w.MnuPopQuitter(); }},
        {CommandId::EdtSubScript, [](NoteWindow &w) { w.setCharOffset(-55); }},
        {CommandId::EdtSuperScript, [](NoteWindow &w) { w.setCharOffset(55); }},
        {CommandId::EdtNoScript, [](NoteWindow &w) { w.setCharOffset(0); }},
        {CommandId::EdtUpperCase,
         [](NoteWindow &w) { w.changeSelectionCase(int(CaseChange::Upper)); }},
        {CommandId::EdtLowerCase,
         [](NoteWindow &w) { w.changeSelectionCase(int(CaseChange::Lower)); }},
        {CommandId::EdtTitre, [](NoteWindow &w) { w.changeSelectionCase(int(CaseChange::Title)); }},
        {CommandId::FmtPolice, [](NoteWindow &w) { w.FmtPolice(); }},
        {CommandId::FmtActBarMenu,
         [](NoteWindow &w) {
             std::int32_t toggle = 3;
             // ActBarreMenu takes its argument by reference, so it needs a variable.
             w.ActBarreMenu(toggle);
         }},
        {CommandId::FmtActRegle, [](NoteWindow &w) { w.toggleRuler(); }},
        {CommandId::SelMot, [](NoteWindow &) { SelMot(); }},
        {CommandId::SelPhrase, [](NoteWindow &) { SelPhrase(); }},
        {CommandId::SelLigne,
         [](NoteWindow &) {
             bool err = false;
             // SelLigne reports through err, which is not read here.
             SelLigne(err);
         }},
        {CommandId::SelParagraphe, [](NoteWindow &) { SelParagraphe(); }},
        {CommandId::SelTout, [](NoteWindow &w) { w.selectAll(); }},
        // Character and paragraph formats, styles and the paragraph format window.
        {CommandId::MnuGras, [](NoteWindow &) { BasculerGras(); }},
        {CommandId::MnuItal, [](NoteWindow &) { BasculerItalique(); }},
        {CommandId::MnuSoul, [](NoteWindow &) { BasculerSouligne(); }},
        {CommandId::MnuBarre, [](NoteWindow &) { BasculerBarre(); }},
        {CommandId::MnuNorm, [](NoteWindow &) { CaracteresNormaux(); }},
        {CommandId::MnuIdt, [](NoteWindow &) { AugmenterRetrait(); }},
        {CommandId::MnuODt, [](NoteWindow &) { DiminuerRetrait(); }},
        {CommandId::MnuBulles, [](NoteWindow &) { BasculerPuces(); }},
        {CommandId::EdtGauche, [](NoteWindow &) { AlignerGauche(); }},
        {CommandId::EdtCentre, [](NoteWindow &) { AlignerCentre(); }},
        {CommandId::EdtDroite, [](NoteWindow &) { AlignerDroite(); }},
        {CommandId::FmtParagraph, [](NoteWindow &w) { w.ActFenFormat(); }},
        {CommandId::FmtStyStandard, [](NoteWindow &) { applyStyleSlot(0); }},
        {CommandId::FmtStyle1, [](NoteWindow &) { applyStyleSlot(1); }},
        {CommandId::FmtStyle2, [](NoteWindow &) { applyStyleSlot(2); }},
        {CommandId::FmtStyle3, [](NoteWindow &) { applyStyleSlot(3); }},
    };
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [id](const Command &c) { return c.id == id; });
    // Ids without an entry do nothing, for example None or a separator.
    if (found == std::end(kCommands))
        return;
    // Only ctl::AutomationError and std::exception are reported in a box; any other exception
    // passes on to the caller.
    try {
        found->run(*this);
    } catch (const ctl::AutomationError &e) {
        showCommandFailure(e.description());
    } catch (const std::exception &e) {
        showCommandFailure(QString::fromUtf8(e.what()));
    }
}
