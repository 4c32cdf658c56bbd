#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class NoteWindow;

// The find and replace dialog of the editor window, shown modeless above it: finds the text of
// the find box in the note, then the next occurrence, replaces the found text once or
// everywhere, with the options whole word and match case.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    // This thread's dialog when it is loaded, else null.
    static FindDialog *loaded();
    // This thread's dialog, loaded (not shown) when it is not.
    static FindDialog *instance(NoteWindow *window);

    // The search options: 2 whole word, 4 match case.
    std::int32_t options() const;
    void cmdFind_Click();
    void cmdReplace_Click();
    void cmdReplaceAll_Click();
    // The next occurrence after the note's selection, as "&Suivant" finds it.
    void findNext();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit FindDialog(NoteWindow *window);
    void setExpanded(bool expanded);
    void setNextEnabled(bool enabled);
    void notFound();
    // Runs a command; a failure shows its description and ends it.
    template <typename Run> void trapped(Run run);

    NoteWindow *m_window;
    QLabel *m_lblFind;
    QComboBox *m_cboFind;
    QLabel *m_lblReplace;
    QComboBox *m_cboReplace;
    QGroupBox *m_frame;
    QCheckBox *m_chkWholeWord;
    QCheckBox *m_chkMatchCase;
    QPushButton *m_cmdFind;
    QPushButton *m_cmdReplace;
    QPushButton *m_cmdReplaceAll;
    QPushButton *m_cmdCancel;
};
