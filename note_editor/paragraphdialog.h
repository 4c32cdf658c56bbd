#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ctl {
class RichTextBox;
class UpDown;
} // namespace ctl

// The paragraph format window: a small tool window docked at the lower right of the editor
// window, showing the current paragraph's indents, spaces (millimetres), alignment, wrap width,
// line spacing and font, with spinners that change them on the selection at once and two lists
// that apply and save the style slots. One per thread, loaded when first touched, transient for
// the editor so that it stays above an editor kept on top.
//
// Its fields are refreshed when it opens, by "Rafraichir", after a style is applied and field by
// field after each spinner step. A refresh only shows: it writes nothing into the note.
class ParagraphDialog : public QWidget {
    Q_OBJECT
public:
    // This thread's window, loaded (not shown) when it is not.
    static ParagraphDialog *instance();
    // This thread's window when it is loaded, else null.
    static ParagraphDialog *loaded();
    // Unloads the window when it is loaded.
    static void unloadIfLoaded();

    ~ParagraphDialog() override;

    Q_INVOKABLE void RafraichirFenFmt();
    // Reads the style slot into StyleCourant, applies it and refreshes.
    Q_INVOKABLE void ApplyStyFromName(const QString &StyName);
    // Docks beside the editor window.
    Q_INVOKABLE void SetPosFenPara();
    Q_INVOKABLE float CTwTosiMm2d(int T) const;
    Q_INVOKABLE void RefreshParaIndent();
    Q_INVOKABLE void RefreshParaEspace();
    Q_INVOKABLE void RefreshParaMrgDte();
    // Selects the line-spacing option of 20, 25, 30 or 40; any other value selects none.
    Q_INVOKABLE void MAJopnInter(short nInter20);
    Q_INVOKABLE void SetLineSpacing();
    Q_INVOKABLE void SetAlign();
    Q_INVOKABLE int CorrValIndent(int value, short Delta) const;
    Q_INVOKABLE void UD_RightIndent_Change();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ParagraphDialog(QWidget *editor);
    void build();
    void formLoad();
    void unloadSteps();
    // Runs a handler; a failure is reported, as the editor's commands report theirs.
    void guarded(const std::function<void()> &handler);
    ctl::RichTextBox *box() const;

    // Field refreshes; every step runs, a value the box cannot give keeps the field as it was.
    void RefreshParaAlign();
    void RefreshParaInter();
    void RefreshParaFonte();
    // Shows a text in the line-spacing box without applying it.
    void showLineSpacing(const QString &text);
    void setRightMarginAutomatic();

    // Handlers.
    void Frame0_Click();
    void Bt_Rafraichir_Click();
    void cboSetStyleReg_Click(int index);
    void CboSaveStyleReg_Click(int index);
    void fontBoxReleased();
    void opnAlign_Click();
    void opnInter_MouseUp();
    void MAJBxInter();
    void Bx_LineSpacing_Change();
    void Bx_RightMargin_Change();
    void Lb_AutoMargin_Click();

    // The spinners (paragraphspinners.cpp).
    void connectSpinners();
    void UD_SpaceBefore_Change();
    void UD_SpaceAfter_Change();
    void UD_LeftIndent_Change();
    void UD_HangingIndent_MouseUp();
    void UD_RightMargin_Change();
    void UD_LineSpacing_Change();
    void restAfterFailure(ctl::UpDown *spinner);
    // One step of a space spinner through the given read and write routines.
    void spaceStep(ctl::UpDown *spinner, std::int32_t (*read)(std::int32_t &),
                   void (*write)(std::int32_t, std::int32_t &));

    QGroupBox *m_frames[8] = {};
    QRadioButton *m_opnInter[4] = {};
    QRadioButton *m_opnAlign[3] = {};
    ctl::UpDown *m_udLineSpacing = nullptr;
    ctl::UpDown *m_udLeftIndent = nullptr;
    ctl::UpDown *m_udHangingIndent = nullptr;
    ctl::UpDown *m_udRightIndent = nullptr;
    ctl::UpDown *m_udSpaceBefore = nullptr;
    ctl::UpDown *m_udSpaceAfter = nullptr;
    ctl::UpDown *m_udRightMargin = nullptr;
    QLineEdit *m_bxLineSpacing = nullptr;
    QLineEdit *m_bxIndentGauche = nullptr;
    QLineEdit *m_bxHangingIndent = nullptr;
    QLineEdit *m_bxIndentDroite = nullptr;
    QLineEdit *m_bxAvantPara = nullptr;
    QLineEdit *m_bxApresPara = nullptr;
    QLineEdit *m_bxFontName = nullptr;
    QLineEdit *m_bxFontSize = nullptr;
    QLineEdit *m_bxRightMargin = nullptr;
    QComboBox *m_cboSaveStyleReg = nullptr;
    QComboBox *m_cboSetStyleReg = nullptr;
    QLabel *m_lbAutoMargin = nullptr;
    QPushButton *m_btRafraichir = nullptr;
    bool m_showing = false; // a refresh is writing the boxes
    bool m_unloaded = false;
};
