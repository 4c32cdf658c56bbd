#pragma once

#include <QDialog>

class QPushButton;
class QLabel;

namespace ctl {
class RichTextBox;
}

// The learning dialog: the erroneous text and its correction, both starting with the note's
// selection (from the clipboard). "Appliquer" replaces the note's selection by the correction,
// "Enregistrer" adds the pair to the correction list, "Quitter" closes.
class LearnDialog : public QDialog {
    Q_OBJECT
public:
    explicit LearnDialog(QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Bt_Valider_Click();
    void Bt_Enregistrer_Click();
    void correctionMouseDown(short button, short shift, float x, float y);

    ctl::RichTextBox *m_erroneous = nullptr; // Bx_TextErroné
    ctl::RichTextBox *m_corrected = nullptr; // Bx_Saisircorr
    bool m_errModifie = false;               // ErrModifie
    bool m_filled = false; // both boxes took the selection (once: focus comes back many times)
};

// Shows the dialog modally over the editor window.
void showLearnDialog(QWidget *owner);
