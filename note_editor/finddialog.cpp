/*
 * Runs one modeless find-and-replace dialog per thread over the note window's rich text box.
 * instance() creates the dialog on demand, and the guarded pointer forgets it once closing deletes
 * it. Two button captions carry the dialog's state: a successful first search turns "&Trouver"
 * into "&Suivant", so the next click continues after the selection, and "&Remplace..." means the
 * replace row is still hidden. Each command runs inside trapped(), so an automation failure ends
 * that command with a message instead of leaving the click handler. A read-only note or box blocks
 * replacing but not searching.
 */
#include "finddialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "etatnote.h"
#include "flavour.h"
#include "forms/messagebox.h"
#include "forms/twipsplacement.h"
#include "keepontop.h"
#include "notemessage.h"
#include "notewindow.h"
#include "replaceall.h"
#include "richtext/box/richtextbox.h"

namespace {

// Guarded pointer: it turns null when the dialog deletes itself on close, so loaded() then reports
// null and instance() builds a fresh dialog.
thread_local QPointer<FindDialog> currentDialog;

// The find button's caption doubles as its mode: cmdFind_Click compares it with kNext to choose
// between a first search and findNext.
const QString kFind = QStringLiteral("&Trouver");
const QString kNext = QStringLiteral("&Suivant");

// Returns the widget it names, so each child can be created, named and stored in one expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

} // namespace

FindDialog *FindDialog::loaded()
{
    return currentDialog;
}

// Creates the dialog with `window` as its parent on first use; later calls return the same dialog,
// whatever window they pass.
FindDialog *FindDialog::instance(NoteWindow *window)
{
    if (!currentDialog)
        currentDialog = new FindDialog(window);
    return currentDialog;
}

FindDialog::FindDialog(NoteWindow *window) : QDialog(window), m_window(window)
{
    setObjectName(QString::fromLatin1(flavour().findName));
    setWindowTitle(QStringLiteral("Trouver / Remplacer"));
    // Closing deletes the dialog and clears currentDialog, so a later instance() starts over from
    // the current selection.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_lblFind = named(new QLabel(QStringLiteral("Trouver:"), this), "lblFind");
    ctl::placeInTwips(m_lblFind, 120, 135, 800, 255);
    m_cboFind = named(new QComboBox(this), "cboFind");
    m_cboFind->setEditable(true);
    ctl::placeInTwips(m_cboFind, 960, 90, 3135, 315);
    m_lblReplace = named(new QLabel(QStringLiteral("Rpl. par:"), this), "lblReplace");
    ctl::placeInTwips(m_lblReplace, 120, 495, 800, 255);
    m_cboReplace = named(new QComboBox(this), "cboReplace");
    m_cboReplace->setEditable(true);
    ctl::placeInTwips(m_cboReplace, 960, 450, 3135, 315);
    m_frame = named(new QGroupBox(QStringLiteral("Options de recherche"), this), "Frame1");
    m_chkWholeWord =
        named(new QCheckBox(QStringLiteral("&Mots entier seulement"), m_frame), "chkWholeWord");
    ctl::placeInTwips(m_chkWholeWord, 120, 240, 2800, 255);
    m_chkMatchCase =
        named(new QCheckBox(QStringLiteral("&Sensible à la casse"), m_frame), "chkMatchCase");
    ctl::placeInTwips(m_chkMatchCase, 120, 540, 2800, 255);
    m_cmdFind = named(new QPushButton(kFind, this), "cmdFind");
    ctl::placeInTwips(m_cmdFind, 4260, 90, 1335, 375);
    m_cmdReplace = named(new QPushButton(QStringLiteral("&Remplace..."), this), "cmdReplace");
    m_cmdReplaceAll = named(new QPushButton(QStringLiteral("Rpl. &Tout"), this), "cmdReplaceAll");
    m_cmdCancel = named(new QPushButton(QStringLiteral("&Annuler"), this), "cmdCancel");

    connect(m_cmdFind, &QPushButton::clicked, this, &FindDialog::cmdFind_Click);
    connect(m_cmdReplace, &QPushButton::clicked, this, &FindDialog::cmdReplace_Click);
    connect(m_cmdReplaceAll, &QPushButton::clicked, this, &FindDialog::cmdReplaceAll_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::close);

    // Form_Load: collapsed, the note's selection ready to be found.
    setExpanded(false);
    // The note's selection becomes both the first history item and the find text, so a dialog
    // opened with a word selected is ready to search for it.
    const QString selected = window->box()->SelText();
    m_cboFind->addItem(selected);
    m_cboFind->setEditText(selected);
}

void FindDialog::setExpanded(bool expanded)
{
    // Heights are in twips and are shrunk by 400 before sizing: collapsed gives 1300, expanded
    // 1670. The extra room holds the replace row at 450, while the options frame drops from 480 to
    // 840.
    const int height = expanded ? 2070 : 1700;
    setFixedSize(ctl::pixelsFromTwipsX(5760), ctl::pixelsFromTwipsY(height - 400));
    ctl::placeInTwips(m_frame, 120, expanded ? 840 : 480, 3975, 855);
    ctl::placeInTwips(m_cmdReplace, 4260, 945, 1335, 375);
    ctl::placeInTwips(m_cmdReplaceAll, 4260, 1350, 1335, 375);
    ctl::placeInTwips(m_cmdCancel, 4260, 525, 1335, 375);
    m_lblReplace->setVisible(expanded);
    m_cboReplace->setVisible(expanded);
    m_cmdReplaceAll->setVisible(expanded);
    // cmdReplace_Click reads this caption: the version with the ellipsis means the next click only
    // expands the dialog.
    m_cmdReplace->setText(expanded ? QStringLiteral("&Remplace") : QStringLiteral("&Remplace..."));
}

std::int32_t FindDialog::options() const
{
    // The flags combine by OR: both boxes checked give WholeWord | MatchCase, and neither gives 0.
    return (m_chkWholeWord->isChecked() ? ctl::RichTextBox::WholeWord : 0) |
           (m_chkMatchCase->isChecked() ? ctl::RichTextBox::MatchCase : 0);
}

void FindDialog::setNextEnabled(bool enabled)
{
    // When the menu bar has no such action, nothing is enabled or disabled.
    if (QAction *next = m_window->menuBar().action(CommandId::EdtSuivant))
        next->setEnabled(enabled);
}

void FindDialog::notFound()
{
    noteMessage(QStringLiteral("Texte non trouvé"), ctl::MsgBoxStyle::OKOnly);
}

template <typename Run> void FindDialog::trapped(Run run)
{
    // Only AutomationError is caught; any other exception leaves the handler.
    try {
        run();
    } catch (const ctl::AutomationError &e) {
        noteMessage(e.description(), ctl::MsgBoxStyle::OKOnly);
    }
}

void FindDialog::cmdFind_Click()
{
    trapped([this] {
        // After a first hit the caption reads "&Suivant", so the same button continues from the
        // selection.
        if (m_cmdFind->text() == kNext) {
            findNext();
            return;
        }
        ctl::RichTextBox *box = m_window->box();
        // The first search covers the whole text, from 0 to the end (-1). A miss resets the
        // caption and disables the menu's next command.
        if (box->Find(m_cboFind->currentText(), 0, -1, options()) < 0) {
            notFound();
            m_cmdFind->setText(kFind);
            setNextEnabled(false);
            return;
        }
        // Focus goes back to the box so the found text shows selected, and the replace buttons
        // become usable from here on.
        box->SetFocus();
        m_cmdReplace->setEnabled(true);
        m_cmdReplaceAll->setEnabled(true);
        m_cmdFind->setText(kNext);
        setNextEnabled(true);
    });
}

void FindDialog::findNext()
{
    // An empty find text does nothing and leaves the buttons and menu as they are.
    const QString what = m_cboFind->currentText();
    if (what.isEmpty())
        return;
    ctl::RichTextBox *box = m_window->box();
    // The search starts just past the selection: a hit at 10 with length 4 resumes at 14, so the
    // same hit is not found again.
    if (box->Find(what, box->SelStart() + box->SelLength(), -1, options()) < 0) {
        notFound();
        // A miss ends the run: the caption returns to "&Trouver", and the replace buttons and the
        // next command stay disabled until a new first search succeeds.
        m_cmdFind->setText(kFind);
        m_cmdReplace->setEnabled(false);
        m_cmdReplaceAll->setEnabled(false);
        setNextEnabled(false);
        return;
    }
    box->SetFocus();
    setNextEnabled(true);
}

void FindDialog::cmdReplace_Click()
{
    trapped([this] {
        // The first click only expands the dialog to show the replace row.
        if (m_cmdReplace->text() == QLatin1String("&Remplace...")) {
            setExpanded(true);
            return;
        }
        const QString what = m_cboFind->currentText();
        if (what.isEmpty())
            return;
        ctl::RichTextBox *box = m_window->box();
        const int start = box->SelStart();
        const int length = box->SelLength();
        // Only an occurrence is replaced: text the user selected since the search is not one.
        const bool matches =
            length == what.size() && box->Find(what, start, start + length,
                                               options() | ctl::RichTextBox::NoHighlight) == start;
        // The length test skips the bounded search when the sizes differ. A read-only note or box
        // skips the replacement, but the search below still moves on.
        if (matches && !etatNote().LectureSeule && !box->isReadOnly())
            box->setSelText(m_cboReplace->currentText());
        // Searches past the current selection whether or not anything was replaced, so the next
        // occurrence is selected for the next click.
        if (box->Find(what, box->SelStart() + box->SelLength(), -1, options()) < 0) {
            notFound();
            m_cmdFind->setText(kFind);
            m_cmdReplace->setEnabled(false);
            m_cmdReplaceAll->setEnabled(false);
            return;
        }
        box->SetFocus();
    });
}

void FindDialog::cmdReplaceAll_Click()
{
    trapped([this] {
        const QString what = m_cboFind->currentText();
        if (what.isEmpty())
            return;
        ctl::RichTextBox *box = m_window->box();
        // In a read-only note nothing is replaced and no message appears, and the buttons stay as
        // they were.
        if (etatNote().LectureSeule || box->isReadOnly())
            return;
        const QString replacement = m_cboReplace->currentText();
        const std::int32_t opts = options();
        // Each search resumes right after the inserted text, so a replacement that holds the
        // text found is not found again.
        std::int32_t count = 0;
        if (opts & ctl::RichTextBox::WholeWord) {
            // Whether a word ends depends on the text inserted before it: one search at a time.
            int position = 0;
            // Loops until Find misses, replacing each hit and counting it.
            while (box->Find(what, position, -1, opts) >= 0) {
                box->setSelText(replacement);
                position = box->SelStart();
                ++count;
            }
        } else {
            // Without whole word, every occurrence is located first in the box's text, with case
            // sensitivity taken from the options, and all are then replaced in one pass; their
            // number is the count.
            const QList<int> starts =
                occurrencesToReplace(box->Text(), what, 0, 0, opts & ctl::RichTextBox::MatchCase);
            replaceOccurrences(box, starts, int(what.size()), replacement);
            count = std::int32_t(starts.size());
        }
        // No message appears when nothing was replaced, but the buttons are reset either way.
        if (count > 0)
            noteMessage(QStringLiteral("La région spécifiée a été balayée\r\n") +
                            QString::number(count) +
                            QStringLiteral(" remplacements ont été faits."),
                        ctl::MsgBoxStyle::OKOnly);
        m_cmdFind->setText(kFind);
        m_cmdReplace->setEnabled(false);
        m_cmdReplaceAll->setEnabled(false);
    });
}

void FindDialog::closeEvent(QCloseEvent *event)
{
    // Disables the menu's next command and calls LibererDessus before the close is accepted, after
    // which WA_DeleteOnClose deletes the dialog.
    setNextEnabled(false);
    LibererDessus();
    event->accept();
    QDialog::closeEvent(event);
}
