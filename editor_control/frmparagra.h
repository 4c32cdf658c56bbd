#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "tparastyle.h"

class Api1;
class QComboBox;
class QLineEdit;
class QRadioButton;
class frmSty;
class zRTB;
namespace ctl {
class RichTextBox;
class UpDown;
} // namespace ctl

// The paragraph dialog: shows the current paragraph of an editor's document box and changes its
// line spacing, indents, spaces, alignment and font; applies, creates, rewrites and deletes
// paragraph styles. One per user-interface thread, modeless and on top, working on the editor
// that opened it last.
class frmParagra : public QWidget {
    Q_OBJECT
public:
    // This thread's dialog, created when needed (not shown).
    static frmParagra &shared();
    // Ends this thread's dialogs, when no editor is left to use them.
    static void release();
    // Editors count themselves: the last one to end ends the dialogs.
    static void editorStarted();
    static void editorEnded();
    ~frmParagra() override;

    // The document box and editor the dialog works on, and the place it opens from (twips).
    QPointer<ctl::RichTextBox> Rtb;
    QPointer<::zRTB> zRTB;
    std::int32_t l = 0;
    std::int32_t T = 0;

    // Works from now on the editor and its document box, and belongs to the form that holds the
    // editor: when that form closes or ends, the dialog closes and lets go of the editor.
    void workOn(::zRTB *editor, ctl::RichTextBox *box);

    // Loads the dialog when it is not shown (writing the application name into the style file)
    // and shows it, modeless.
    void showModeless();

    // Activation: on top, placed, refreshed, the lists filled; the document gets the focus back.
    void Form_Activate();
    void UD_RightIndent_Change();
    // True when the style list holds the name (any case); creates the list when missing.
    bool isInListSty(const QString &name);
    // The dialog at `l`, `T` plus three quarters of the document box's size.
    void SetPosFenPara();
    // Whole millimetres at 1440 twips to the inch, 0.51 and more going up.
    static float TwipsToMm(std::int32_t twips);
    void RefreshParaIndent();
    void RefreshParaSpacing();
    void RefreshFrmParagra();
    TFontInfo GetFontInfo(ctl::RichTextBox *box);
    void IniStyCombos();
    // "G" bold, then "S" underlined, "I" italic, "B" struck through; "N" for none.
    static QString FontStyleLetters(const TFontInfo &font);

    // The style of that name: "frmParagra" the dialog's values (error 13 when a box holds no
    // number), "Standard" and "Marbrin" the built-ins, any other name the style file.
    TParaStyle ReadStyle(const QString &name);
    // Writes a style into the style file; false with the reason in `error` when refused.
    bool WriteStyle(const TParaStyle &style, const QString &name, QString *error = nullptr);
    void ApplyNewStyle(TParaStyle &style);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmParagra(QWidget *parent = nullptr);
    void buildForm();
    // The editor the dialog works on is still there (its host may have ended it).
    bool attached() const;
    // The editor's form closed: the dialog closes and works on no editor.
    void formClosed();
    Api1 &api();

    void RefreshFontBoxes(ctl::RichTextBox *box);
    void RefreshAlignOptions();
    void RefreshLineSpacing();
    void LineSpacingFromOptions();
    void chooseFont();
    void applyChosenStyle(int index);
    void saveStyle(int index);
    // A failure the user must hear of.
    void report(const QString &text);

    // The stepper handlers: five of one grid step from one table, and the line spacing.
    enum class Step { LeftIndent, Line1Indent, RightIndent, SpaceBefore, SpaceAfter };
    struct StepRule;
    static const StepRule &stepRule(Step step);
    void stepperChanged(Step step);
    void UD_LineSpacing_Change();

    std::unique_ptr<Api1> m_api;
    QPointer<frmSty> m_sty;
    QPointer<QWidget> m_form; // the form of the editor the dialog works on
    QMetaObject::Connection m_formEnded;
    TFontInfo m_font; // the font last shown in the font boxes
    bool m_loaded = false;

    std::array<QRadioButton *, 4> opnInter{};
    std::array<QRadioButton *, 4> opnAlign{};
    ctl::UpDown *UD_LineSpacing = nullptr;
    ctl::UpDown *UD_LeftIndent = nullptr;
    ctl::UpDown *UD_Line1Indent = nullptr;
    ctl::UpDown *UD_RightIndent = nullptr;
    ctl::UpDown *UD_SpaceBefore = nullptr;
    ctl::UpDown *UD_SpaceAfter = nullptr;
    QLineEdit *txtLineSpacing = nullptr;
    QLineEdit *txtLeftIndent = nullptr;
    QLineEdit *txtLine1Indent = nullptr;
    QLineEdit *txtRightIndent = nullptr;
    QLineEdit *txtSpaceBefore = nullptr;
    QLineEdit *txtSpaceAfter = nullptr;
    QLineEdit *txtFontName = nullptr;
    QLineEdit *txtFontStyle = nullptr;
    QLineEdit *txtFontSize = nullptr;
    QComboBox *CboSaveStyle = nullptr;
    QComboBox *cboApplyStyle = nullptr;

    // Busy flags of the stepper handlers: a change raised by the handler itself returns.
    bool m_busyLeft = false;
    bool m_busyLine1 = false;
    bool m_busyRight = false;
    bool m_busyBefore = false;
    bool m_busyAfter = false;
    bool m_busySpacing = false;
};
