/*
 * Builds the learning dialog and shows it modally: a fixed-size window laid out in twips, with two
 * rich text boxes and three buttons. On its first show, each box pastes the clipboard, and
 * m_filled then lets later edits of the erroneous box set m_errModifie. Appliquer writes the
 * corrected text over the note window's selection, unless the erroneous text was edited, no window
 * is loaded or the note cannot be changed. Enregistrer checks the pair with correctionRefusal,
 * appends it to the list named in the note state, and closes only when that succeeds. Button 2 on
 * the corrected box offers Copier and Coller.
 */
#include "learndialog.h"

#include <QLabel>
#include <QPushButton>

#include "core/conversions.h"
#include "correctionlist.h"
#include "etatnote.h"
#include "flavour.h"
#include "forms/messagebox.h"
#include "forms/modal.h"
#include "forms/popupmenu.h"
#include "forms/twipsplacement.h"
#include "notemessage.h"
#include "notewindow.h"
#include "richtext/box/richtextbox.h"

namespace {

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

} // namespace

LearnDialog::LearnDialog(QWidget *owner) : QDialog(owner)
{
    setObjectName(QString::fromLatin1(flavour().learnName));
    setWindowTitle(QStringLiteral("  Apprentissage"));
    // The dialog deletes itself when closed, so showLearnDialog hands over a new instance each
    // time and keeps none.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ctl::pixelsFromTwipsX(6000), ctl::pixelsFromTwipsY(3300));

    auto *lbErr = new QLabel(QStringLiteral("Texte erroné"), this);
    lbErr->setObjectName(QStringLiteral("Lb_TextErro"));
    ctl::placeInTwips(lbErr, 120, 60, 2500, 255);
    m_erroneous = new ctl::RichTextBox(this);
    m_erroneous->setObjectName(QStringLiteral("Bx_TextErroné"));
    ctl::placeInTwips(m_erroneous, 120, 330, 5700, 900);
    auto *lbCorr = new QLabel(QStringLiteral("Faire corrections"), this);
    lbCorr->setObjectName(QStringLiteral("Lb_SaisirCorr"));
    ctl::placeInTwips(lbCorr, 120, 1290, 2500, 255);
    m_corrected = new ctl::RichTextBox(this);
    m_corrected->setObjectName(QStringLiteral("Bx_Saisircorr"));
    ctl::placeInTwips(m_corrected, 120, 1560, 5700, 900);
    for (ctl::RichTextBox *box : {m_erroneous, m_corrected})
        box->setTextMode(ctl::RichTextBox::RichText | ctl::RichTextBox::MultiLevelUndo |
                         ctl::RichTextBox::MultiCodePage);

    QPushButton *apply = button(this, "Bt_Valider", "Appliquer");
    ctl::placeInTwips(apply, 120, 2640, 1800, 400);
    QPushButton *save = button(this, "Bt_Enregistrer", "Enregistrer");
    ctl::placeInTwips(save, 2100, 2640, 1800, 400);
    QPushButton *quit = button(this, "Bt_Quitter", "Quitter");
    ctl::placeInTwips(quit, 4020, 2640, 1800, 400);

    // Edits made before both boxes are filled do not count, and showEvent clears the flag again
    // after its pastes.
    connect(m_erroneous, &ctl::RichTextBox::Change, this, [this] {
        if (m_filled)
            m_errModifie = true;
    });
    connect(apply, &QPushButton::clicked, this, &LearnDialog::Bt_Valider_Click);
    connect(save, &QPushButton::clicked, this, &LearnDialog::Bt_Enregistrer_Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_corrected, &ctl::RichTextBox::MouseDown, this, &LearnDialog::correctionMouseDown);
}

void LearnDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown again after being hidden, the dialog keeps its boxes as the user left them instead of
    // pasting again.
    if (m_filled)
        return;
    m_erroneous->paste();
    m_corrected->paste();
    m_filled = true;
    m_errModifie = false;
}

void LearnDialog::Bt_Valider_Click()
{
    NoteWindow *window = NoteWindow::loaded();
    if (m_errModifie || !window)
        return;
    // A note that may not be changed keeps its text.
    if (etatNote().LectureSeule || window->box()->isReadOnly())
        return;
    // The note's box takes the focus first, then its current selection is replaced by the
    // corrected box's plain text.
    window->box()->SetFocus();
    window->box()->setSelText(m_corrected->Text());
}

void LearnDialog::Bt_Enregistrer_Click()
{
    const QString erroneous = m_erroneous->Text();
    const QString corrected = m_corrected->Text();
    // A correction is one line of the list: anything else would split into wrong ones.
    const QString refusal = correctionRefusal(erroneous, corrected);
    if (!refusal.isEmpty()) {
        noteMessage(refusal, ctl::MsgBoxStyle::Exclamation, QStringLiteral("Attention"));
        return;
    }
    QString error;
    const QString list = etatNote().CheminListCorr;
    // An empty list path is reported as "aucune liste" and is never passed to appendCorrection; on
    // any failure the dialog stays open with both texts.
    if (list.isEmpty() || !appendCorrection(list, erroneous, corrected, &error)) {
        noteMessage(QStringLiteral("La liste de corrections n'a pas pu être enregistrée:\r\n") +
                        (list.isEmpty() ? QStringLiteral("aucune liste") : error),
                    ctl::MsgBoxStyle::Critical);
        return;
    }
    close();
}

void LearnDialog::correctionMouseDown(short button, short, float x, float y)
{
    // Only button 2 opens the menu; x and y come in twips and become a screen point relative to
    // the box's origin.
    if (button != 2)
        return;
    enum { Copier = 1, Coller = 2 };
    const QPoint at =
        m_corrected->mapToGlobal(QPoint(ctl::pixelsFromTwipsX(x), ctl::pixelsFromTwipsY(y)));
    const int chosen =
        ctl::showPopupMenu({{QStringLiteral("Copier"), Copier}, {QStringLiteral("Coller"), Coller}},
                           at, QStringLiteral("Saisi"));
    // Any value other than Copier or Coller does nothing.
    if (chosen == Copier)
        m_corrected->copy();
    else if (chosen == Coller)
        m_corrected->paste();
}

void showLearnDialog(QWidget *owner)
{
    ctl::showModal(new LearnDialog(owner));
}
