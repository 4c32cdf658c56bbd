#pragma once

#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "automation/control.h"
#include "tparastyle.h"

class Api1;
class FileSystem;
namespace zrtbforward {
struct Table;
}

// The get and let of a member of the forwarding family, through its row.
#define ZRTB_FORWARDED(Name)                                                                       \
    QVariant Name##_get() const                                                                    \
    {                                                                                              \
        return forwardedGet(QLatin1StringView(#Name));                                             \
    }                                                                                              \
    void Name##_let(const QVariant &value)                                                         \
    {                                                                                              \
        forwardedLet(QLatin1StringView(#Name), value);                                             \
    }
// The get and let of a dialog setting, through its row.
#define ZRTB_DIALOG_SETTING(Name)                                                                  \
    QVariant Name##_get() const                                                                    \
    {                                                                                              \
        return dialogSettingGet(QLatin1StringView(#Name));                                         \
    }                                                                                              \
    void Name##_let(const QVariant &value)                                                         \
    {                                                                                              \
        dialogSettingLet(QLatin1StringView(#Name), value);                                         \
    }
struct zRTBState;
namespace zrtbbag {
struct Table;
}

// The ruled rich-text editor control: a document box under a ruler that shows the current
// paragraph's indents and tab stops, with an optional line-number gutter at its left.
//
// Its events, in the order of their identifiers, pass every parameter by reference: what a
// host's handler writes is what the control and its document box then use.
class zRTB : public QWidget, public ctl::Control {
    Q_OBJECT
    Q_PROPERTY(qint32 ViewMode READ ViewMode WRITE setViewMode)
    Q_PROPERTY(qint32 Zoom READ Zoom WRITE setZoom)
    Q_PROPERTY(bool LineNumbering READ LineNumbering WRITE setLineNumbering)
    Q_PROPERTY(
        uint LineNumberingForeColor READ LineNumberingForeColor WRITE setLineNumberingForeColor)
    Q_PROPERTY(
        uint LineNumberingBackColor READ LineNumberingBackColor WRITE setLineNumberingBackColor)
    // The forwarding family (zrtbforward.cpp): each get and let goes through its row.
    Q_PROPERTY(QVariant RightMargin READ RightMargin_get WRITE RightMargin_let)
    Q_PROPERTY(QVariant SelAlignment READ SelAlignment_get WRITE SelAlignment_let)
    Q_PROPERTY(QVariant AutoVerbMenu READ AutoVerbMenu_get WRITE AutoVerbMenu_let)
    Q_PROPERTY(QVariant BackColor READ BackColor_get WRITE BackColor_let)
    Q_PROPERTY(QVariant SelIndent READ SelIndent_get WRITE SelIndent_let)
    Q_PROPERTY(QVariant SelRightIndent READ SelRightIndent_get WRITE SelRightIndent_let)
    Q_PROPERTY(QVariant SelHangingIndent READ SelHangingIndent_get WRITE SelHangingIndent_let)
    Q_PROPERTY(QVariant BulletIndent READ BulletIndent_get WRITE BulletIndent_let)
    Q_PROPERTY(QVariant Border READ Border_get WRITE Border_let)
    Q_PROPERTY(QVariant Enabled READ Enabled_get WRITE Enabled_let)
    Q_PROPERTY(QVariant FileName READ FileName_get WRITE FileName_let)
    Q_PROPERTY(QVariant font READ font_get WRITE font_let)
    Q_PROPERTY(QVariant HideSelection READ HideSelection_get WRITE HideSelection_let)
    Q_PROPERTY(QVariant Locked READ Locked_get WRITE Locked_let)
    Q_PROPERTY(QVariant ReadOnly READ ReadOnly_get WRITE ReadOnly_let)
    Q_PROPERTY(QVariant SelBold READ SelBold_get WRITE SelBold_let)
    Q_PROPERTY(QVariant SelItalic READ SelItalic_get WRITE SelItalic_let)
    Q_PROPERTY(QVariant SelUnderline READ SelUnderline_get WRITE SelUnderline_let)
    Q_PROPERTY(QVariant SelStrikeThru READ SelStrikeThru_get WRITE SelStrikeThru_let)
    Q_PROPERTY(QVariant SelBullet READ SelBullet_get WRITE SelBullet_let)
    Q_PROPERTY(QVariant SelColor READ SelColor_get WRITE SelColor_let)
    Q_PROPERTY(QVariant SelFontName READ SelFontName_get WRITE SelFontName_let)
    Q_PROPERTY(QVariant SelFontSize READ SelFontSize_get WRITE SelFontSize_let)
    Q_PROPERTY(QVariant SelRTF READ SelRTF_get WRITE SelRTF_let)
    Q_PROPERTY(QVariant SelText READ SelText_get WRITE SelText_let)
    Q_PROPERTY(QVariant selStart READ selStart_get WRITE selStart_let)
    Q_PROPERTY(QVariant SelLength READ SelLength_get WRITE SelLength_let)
    Q_PROPERTY(QVariant Text READ Text_get WRITE Text_let)
    Q_PROPERTY(QVariant TextRTF READ TextRTF_get WRITE TextRTF_let)
    Q_PROPERTY(QVariant IndentOffVal READ IndentOffVal_get WRITE IndentOffVal_let)
    Q_PROPERTY(QVariant SelTabOffVal READ SelTabOffVal_get WRITE SelTabOffVal_let)
    Q_PROPERTY(QVariant SelSpacing READ SelSpacing_get WRITE SelSpacing_let)
    Q_PROPERTY(QVariant SelNumbering READ SelNumbering_get WRITE SelNumbering_let)
    Q_PROPERTY(QVariant SelSubScript READ SelSubScript_get WRITE SelSubScript_let)
    Q_PROPERTY(QVariant SelSuperScript READ SelSuperScript_get WRITE SelSuperScript_let)
    Q_PROPERTY(QVariant SelFontBackColor READ SelFontBackColor_get)
    Q_PROPERTY(qint32 hwnd READ hwnd)
    Q_PROPERTY(QVariant DialogTitle READ DialogTitle_get WRITE DialogTitle_let)
    Q_PROPERTY(QVariant InitialDir READ InitialDir_get WRITE InitialDir_let)
    Q_PROPERTY(QVariant FILTER READ FILTER_get WRITE FILTER_let)
    Q_PROPERTY(QVariant FilterIndex READ FilterIndex_get WRITE FilterIndex_let)
    Q_PROPERTY(QVariant DerFltIndex READ DerFltIndex_get)
    Q_PROPERTY(QVariant MultiSelect READ MultiSelect_get WRITE MultiSelect_let)
    Q_PROPERTY(QVariant DefaultFileName READ DefaultFileName_get WRITE DefaultFileName_let)
    Q_PROPERTY(QVariant CancelErreur READ CancelErreur_get WRITE CancelErreur_let)
    Q_PROPERTY(QVariant FontName READ FontName_get WRITE FontName_let)
    Q_PROPERTY(QVariant FontSize READ FontSize_get WRITE FontSize_let)
    Q_PROPERTY(QVariant FontColor READ FontColor_get WRITE FontColor_let)
    Q_PROPERTY(QVariant FontBold READ FontBold_get WRITE FontBold_let)
    Q_PROPERTY(QVariant FontItalic READ FontItalic_get WRITE FontItalic_let)
    Q_PROPERTY(QVariant FontUnderline READ FontUnderline_get WRITE FontUnderline_let)
    Q_PROPERTY(QVariant FontStrikeThru READ FontStrikeThru_get WRITE FontStrikeThru_let)
    Q_PROPERTY(qint32 RulerHeight READ RulerHeight WRITE setRulerHeight)
    Q_PROPERTY(qint32 RulerLeftOffset READ RulerLeftOffset WRITE setRulerLeftOffset)
    Q_PROPERTY(qint32 RulerRightOffset READ RulerRightOffset WRITE setRulerRightOffset)
    Q_PROPERTY(short RulerAppearance READ RulerAppearance WRITE setRulerAppearance)
    Q_PROPERTY(short RulerBorderStyle READ RulerBorderStyle WRITE setRulerBorderStyle)
    Q_PROPERTY(uint RulerBackColor READ RulerBackColor WRITE setRulerBackColor)
    Q_PROPERTY(uint RulerForeColor READ RulerForeColor WRITE setRulerForeColor)
    Q_PROPERTY(QString docFilePath READ docFilePath)
    Q_PROPERTY(QVariant IniFilePath READ IniFilePath)
public:
    // How the document's lines wrap.
    enum RtbViewModeConstants : qint32 {
        NoWrap = 0,   // not at all
        WordWrap = 1, // at the window's edge
        WYSIWYG = 2,  // at the width of the current printer's page
    };
    Q_ENUM(RtbViewModeConstants)

    // Builds the children and the run-time state (the control's Initialize).
    explicit zRTB(QWidget *parent = nullptr);
    // The control ends (its Terminate): its scroll notifications end with it.
    ~zRTB() override;

    void InitProperties() override;
    void ReadProperties(ctl::PropertyBag &bag) override;
    void WriteProperties(ctl::PropertyBag &bag) override;

    // The view mode last set. Setting a mode other than the kept one wraps the document box
    // accordingly; any other value is kept and changes nothing.
    std::int32_t ViewMode() const;
    void setViewMode(std::int32_t mode);

    // The zoom ratio both boxes last accepted (numerator x 65536 + denominator, 0 for none).
    // Setting a ratio beyond 64 either way changes nothing.
    std::int32_t Zoom() const;
    void setZoom(std::int32_t ratio);

    // The line-number gutter left of the document, and its colours.
    bool LineNumbering() const;
    void setLineNumbering(bool on);
    uint LineNumberingForeColor() const;
    void setLineNumberingForeColor(uint color);
    uint LineNumberingBackColor() const;
    void setLineNumberingBackColor(uint color);

    // --- The forwarding family: values of the document box (a few kept by the control) ---
    // The whole document as RTF, for C++ callers (hosts use the published TextRTF).
    QString TextRTF() const;
    void setTextRTF(const QString &rtf);
    ZRTB_FORWARDED(RightMargin)
    ZRTB_FORWARDED(SelAlignment)
    ZRTB_FORWARDED(AutoVerbMenu)
    ZRTB_FORWARDED(BackColor)
    ZRTB_FORWARDED(SelIndent)
    ZRTB_FORWARDED(SelRightIndent)
    ZRTB_FORWARDED(SelHangingIndent)
    ZRTB_FORWARDED(BulletIndent)
    ZRTB_FORWARDED(Border)
    ZRTB_FORWARDED(Enabled)
    ZRTB_FORWARDED(FileName)
    ZRTB_FORWARDED(font)
    ZRTB_FORWARDED(HideSelection)
    ZRTB_FORWARDED(Locked)
    ZRTB_FORWARDED(ReadOnly)
    ZRTB_FORWARDED(SelBold)
    ZRTB_FORWARDED(SelItalic)
    ZRTB_FORWARDED(SelUnderline)
    ZRTB_FORWARDED(SelStrikeThru)
    ZRTB_FORWARDED(SelBullet)
    ZRTB_FORWARDED(SelColor)
    ZRTB_FORWARDED(SelFontName)
    ZRTB_FORWARDED(SelFontSize)
    ZRTB_FORWARDED(SelRTF)
    ZRTB_FORWARDED(SelText)
    ZRTB_FORWARDED(selStart)
    ZRTB_FORWARDED(SelLength)
    ZRTB_FORWARDED(Text)
    ZRTB_FORWARDED(TextRTF)
    ZRTB_FORWARDED(IndentOffVal)
    ZRTB_FORWARDED(SelTabOffVal)
    ZRTB_FORWARDED(SelSpacing)
    ZRTB_FORWARDED(SelNumbering)
    ZRTB_FORWARDED(SelSubScript)
    ZRTB_FORWARDED(SelSuperScript)
    ZRTB_FORWARDED(SelFontBackColor)
    // Colour dialog, then the colour as the selection's background; a cancel changes nothing.
    Q_INVOKABLE void SetFontBackColor();
    // The document box's window handle, and the focus to it.
    qint32 hwnd() const;
    Q_INVOKABLE void SetFocus();

    // Paragraph alignments.
    enum RtbAlignment : qint32 { ALeft = 1, ARight = 2, ACenter = 3, AJustify = 4 };
    Q_ENUM(RtbAlignment)
    enum RtbSensIndent : qint32 { IPlus = 1, Imoins = -1 };
    Q_ENUM(RtbSensIndent)
    enum RtbAlignConstants : qint32 { cbsLeft = 0, cbsRight = 1, cbsCenter = 2, cbsJustify = 3 };
    Q_ENUM(RtbAlignConstants)
    // Line-spacing rules of the selection; two names share each of the values 0 and 1.
    enum RtbSpacingConstants : qint32 {
        SingleSpace = 0,
        OneAndQuarterSpace = 0,
        OneAndHalfSpace = 1,
        OnePt2Space = 1,
        DoubleSpace = 2,
    };
    Q_ENUM(RtbSpacingConstants)
    enum RtbNumberingConstants : qint32 {
        cbNone = 0,
        cbBullet = 1,
        cbArabicNumbers = 2,
        cbLowerCaseLetters = 3,
        cbUpperCaseLetters = 4,
        cbLowerCaseRoman = 5,
        cbUpperCaseRoman = 6,
        cbCustomNumber = 7,
    };
    Q_ENUM(RtbNumberingConstants)
    enum RtbSortConstants : qint32 { sAscending = 0, sDescending = 1 };
    Q_ENUM(RtbSortConstants)
    // By character code, or as text ignoring case.
    enum RtbSortCaseConstants : qint32 { sCaseSensitive = 0, sCaseInSensitive = 1 };
    Q_ENUM(RtbSortCaseConstants)
    enum RtbLoadSaveConstants : qint32 { rtfRTF = 0, rtfText = 1 };
    Q_ENUM(RtbLoadSaveConstants)
    // A zoom ratio packed as numerator x 65536 + denominator.
    enum RtbZoomConstants : qint32 {
        z10 = 65546,
        z25 = 65540,
        z50 = 65538,
        z75 = 196612,
        z80 = 262149,
        z90 = 589834,
        z100 = 65537,
        z150 = 196610,
        z200 = 131073,
        z250 = 327682,
        z500 = 327681,
    };
    Q_ENUM(RtbZoomConstants)
    // Published with the interface; no member takes or gives them.
    enum TEditeur : qint32 { Qjot = 1, Atla = 2, Wrd = 3, Vesk = 4, Autr = 5 };
    Q_ENUM(TEditeur)
    enum TAffBarre : qint32 { AffOk = 1, AffNo = 2, Bascule = 3 };
    Q_ENUM(TAffBarre)
    enum TextMode : qint32 {
        TM_PLAINTEXT = 1,
        TM_RICHTEXT = 2,
        TM_SINGLELEVELUNDO = 4,
        TM_MULTILEVELUNDO = 8,
        TM_SINGLECODEPAGE = 16,
        TM_MULTICODEPAGE = 32,
    };
    Q_ENUM(TextMode)
    enum ERECViewModes : qint32 { ercDefault = 0, ercWordWrap = 1, ercWYSIWYG = 2 };
    Q_ENUM(ERECViewModes)
    enum ERECUndoTypeConstants : qint32 {
        ercUID_UNKNOWN = 0,
        ercUID_TYPING = 1,
        ercUID_DELETE = 2,
        ercUID_DRAGDROP = 3,
        ercUID_CUT = 4,
        ercUID_PASTE = 5,
    };
    Q_ENUM(ERECUndoTypeConstants)
    enum ERECParagraphAlignmentConstants : qint32 {
        ercParaLeft = 1,
        ercParaRight = 2,
        ercParaCentre = 3,
        ercParaJustify = 4,
    };
    Q_ENUM(ERECParagraphAlignmentConstants)

    // --- The ruler (twips) ---
    // Redraws the ticks and numbers of the current unit.
    Q_INVOKABLE void DrawRuler();
    // The ruler's height, rounded; setting it places the markers and the document box below.
    std::int32_t RulerHeight() const;
    void setRulerHeight(std::int32_t h);
    // An offset added to the marker tops at the next height change.
    Q_INVOKABLE void SetDeltaTaquets(qint32 newDelta);
    // Shows the markers' geometry in a message box.
    Q_INVOKABLE void GetPosTaquets();
    // Twips to millimetres, two decimals, rounded down.
    Q_INVOKABLE float CStyTosiMm2d(qint32 T);
    // Where the indent markers' origin stands on the ruler, and the correction on its right.
    std::int32_t RulerLeftOffset() const;
    void setRulerLeftOffset(std::int32_t value);
    std::int32_t RulerRightOffset() const;
    void setRulerRightOffset(std::int32_t value);
    // The ruler's look; each change redraws it.
    short RulerAppearance() const;
    void setRulerAppearance(short value);
    short RulerBorderStyle() const;
    void setRulerBorderStyle(short value);
    uint RulerBackColor() const;
    void setRulerBackColor(uint color);
    uint RulerForeColor() const;
    void setRulerForeColor(uint color);

    // --- Markers ---
    // Adds a tab stop to the selection's paragraphs (refused beyond 16 stops).
    Q_INVOKABLE void AjouterTab(float val);
    // Writes the indent markers' places into the selection's indents.
    Q_INVOKABLE void RulerIndentsToRtb();

    // --- Preview and printing ---
    // Shows the document in a new modal preview window, again after each page setup made
    // there, and returns once the user closed it. Margins below 60 twips become 1440 in the
    // control's record; margins, paper and orientation confirmed in the preview's page setup
    // come back into it.
    Q_INVOKABLE void DocPrintPreview();
    // Prints the document with the record as it stands, through the thread's shared preview
    // window, which is not shown.
    Q_INVOKABLE void PrintRichText();

    // --- Paragraph commands: amounts in grid steps of 4 screen pixels ---
    // `lr`, optional and by reference, receives what the box answered: after a read, the mask
    // bit of the field read when the selection has one value for it (else 0); after a write,
    // 1 when the box took the format (else 0).
    Q_INVOKABLE float GetSpaceBefore(QVariant &lr);
    Q_INVOKABLE float GetSpaceAfter(QVariant &lr);
    Q_INVOKABLE qint32 SetSpaceBefore(float mm, const QVariant &relative = QVariant());
    Q_INVOKABLE qint32 SetSpaceAfter(float mm, const QVariant &relative = QVariant());
    Q_INVOKABLE void SetLine1Indent(float mm, const QVariant &relative = QVariant());
    Q_INVOKABLE void SetLeftIndent(float mm, const QVariant &relative = QVariant());
    Q_INVOKABLE void SetRightIndent(float mm, const QVariant &relative = QVariant());
    Q_INVOKABLE QVariant SetAlignment(qint32 eAlign);
    Q_INVOKABLE short GetAlignment();
    Q_INVOKABLE void SetLineSpacing(qint32 LineSpacing, QVariant &lr);
    Q_INVOKABLE qint32 GetLineSpacing(QVariant &lr);
    // The same without the box's answer.
    float GetSpaceBefore();
    float GetSpaceAfter();
    void SetLineSpacing(qint32 LineSpacing);
    qint32 GetLineSpacing();
    // Justified text shows only with the box's advanced typography on.
    Q_INVOKABLE QVariant SetAdvancedTypography();
    Q_INVOKABLE void SelectParagraph();
    // Tells the document box its size again (it lays itself out); `lr` takes the answer, 0.
    Q_INVOKABLE void SetParaJustif(QVariant &lr);

    // --- Editing commands on the document box ---
    Q_INVOKABLE void Undo();
    Q_INVOKABLE void Cut();
    Q_INVOKABLE void Copy();
    Q_INVOKABLE void Paste();
    Q_INVOKABLE void PasteSpecial();
    Q_INVOKABLE void Delete();
    Q_INVOKABLE bool CanUndo();
    Q_INVOKABLE bool CanPaste();
    // True for a selection of one character or more, locked or not.
    Q_INVOKABLE bool CanCut();
    Q_INVOKABLE bool CanCopy();
    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void SelectAll();
    // The line holding the selection start.
    Q_INVOKABLE void SelectLine();
    // The word, or sentence, around the selection, without its delimiters.
    Q_INVOKABLE void Selectword();
    Q_INVOKABLE void SelectSentence();
    Q_INVOKABLE void SelectFirst();
    // Case of the selected text, one character at a time (its length stays).
    Q_INVOKABLE void UpperCase();
    Q_INVOKABLE void LowerCase();
    Q_INVOKABLE void Capitalize();
    // Swaps the case of the letters A to Z alone.
    Q_INVOKABLE void InvertCase();
    // Sorts the document's paragraphs, each with its formats, as one undo step: ascending
    // unless sSort is not 0; vCase 0 by character code, 1 (the default) as text ignoring case,
    // anything else error 5 with the document unchanged.
    Q_INVOKABLE void Sort(const QVariant &sSort = QVariant(), const QVariant &vCase = QVariant());
    // Sets bullets on the selected paragraphs, or removes them when all have one.
    Q_INVOKABLE QVariant Bullet();
    // One manual line break at the selection start, as one undo step; `code` is not used.
    Q_INVOKABLE void InsertLineBreak(const QVariant &code = QVariant());
    // The index of the first match from vStart (0 when missing) to vEnd, or -1.
    Q_INVOKABLE qint32 Find(const QString &bstrString, const QVariant &vStart = QVariant(),
                            const QVariant &vEnd = QVariant(),
                            const QVariant &vOptions = QVariant());
    Q_INVOKABLE void Span(const QString &bstrCharacterSet, const QVariant &vForward = QVariant(),
                          const QVariant &vNegate = QVariant());
    Q_INVOKABLE void UpTo(const QString &bstrCharacterSet, const QVariant &vForward = QVariant(),
                          const QVariant &vNegate = QVariant());
    // Loads a file (as text unless vFileType is 0) and names the document after it; saves the
    // document. A failure shows its number and description and changes nothing.
    Q_INVOKABLE QVariant LoadFile(const QString &docFilePath,
                                  const QVariant &vFileType = QVariant());
    Q_INVOKABLE QVariant SaveFile(const QString &bstrFileName,
                                  const QVariant &vFileType = QVariant());

    // --- Lines (1-based, as the window lays them out) ---
    Q_INVOKABLE qint32 GetLineFromChar(qint32 lChar); // 0-based
    Q_INVOKABLE qint32 GetFirstVisibleLine();
    Q_INVOKABLE qint32 GetCurrentLine();
    Q_INVOKABLE qint32 GetTotalLines();
    // The text's length in characters, a paragraph break counting two.
    Q_INVOKABLE qint32 FileSize();
    // The caret to the start of a line; "Invalid line number!" when there is none.
    Q_INVOKABLE void SetCurrentLine(qint32 lLine);

    // --- RTF documents with their page setup, header and footer ---
    // Loads an RTF file into the document box and reads its header and footer groups, and its
    // page words when it has a generator group, into the document's page parameters. The path
    // and name are the document's once the box shows the file; a failing load changes nothing.
    Q_INVOKABLE void LoadRtBFile(QString &docFilePath);
    // Saves the document as RTF with its page setup (unless a margin is empty or the RTF has a
    // generator group already), replacing the file at once; on failure the error is raised and
    // the old file stays. `errSv` is left as it is.
    Q_INVOKABLE void SaveRtbFile(QString &docFilePath, bool &errSv);
    // A file's content as plain text (Windows-1252, or UTF-8 when the file is valid UTF-8
    // beyond ASCII), its line breaks as CR LF.
    Q_INVOKABLE QVariant FileToStr(const QString &chmFch);
    // The number after the first control word `cod` of `strDeb` (see rtfpagetext.h).
    Q_INVOKABLE QVariant fdCod(const QString &strDeb, const QString &cod,
                               const QVariant &lim = QVariant(), const QVariant &def = QVariant());
    // The header or footer group opening at `pt` in `rtfStr`, into the page parameters.
    Q_INVOKABLE QVariant fDcodHeader(QString &rtfStr, qint32 &pt);
    Q_INVOKABLE QVariant fDcodfooter(QString &rtfStr, qint32 &pt);
    // The page words of `rtfStr` into the page parameters.
    Q_INVOKABLE QVariant fDcodPage(QString &rtfStr);
    // The path of the document last loaded.
    QString docFilePath() const;

    // --- Dialog settings and the dialogs the control opens ---
    ZRTB_DIALOG_SETTING(DialogTitle)
    ZRTB_DIALOG_SETTING(InitialDir)
    ZRTB_DIALOG_SETTING(FILTER)
    ZRTB_DIALOG_SETTING(FilterIndex)
    ZRTB_DIALOG_SETTING(DerFltIndex)
    ZRTB_DIALOG_SETTING(MultiSelect)
    ZRTB_DIALOG_SETTING(DefaultFileName)
    ZRTB_DIALOG_SETTING(CancelErreur)
    ZRTB_DIALOG_SETTING(FontName)
    ZRTB_DIALOG_SETTING(FontSize)
    ZRTB_DIALOG_SETTING(FontColor)
    ZRTB_DIALOG_SETTING(FontBold)
    ZRTB_DIALOG_SETTING(FontItalic)
    ZRTB_DIALOG_SETTING(FontUnderline)
    ZRTB_DIALOG_SETTING(FontStrikeThru)
    // Twips to millimetres (rounded, halves to even) and back (error 6 outside 32 bits).
    Q_INVOKABLE qint32 t2m(qint32 &v);
    Q_INVOKABLE qint32 m2t(qint32 &v);
    // The print-setup dialog, and the print dialog (the setup form when `FilePath` is omitted or
    // empty): on OK the chosen printer becomes current and its orientation and paper code go
    // into the document's page parameters.
    Q_INVOKABLE void ShowPrintSetup(qint32 &hwnd);
    Q_INVOKABLE void ShowPrintDialog(qint32 &hwnd, QVariant &FilePath);
    // The page-setup dialog on the document's page parameters, owned by `hwnd`.
    Q_INVOKABLE void ShowPageSetup(qint32 &hwnd);
    // The font dialog on the document box's selection.
    Q_INVOKABLE void ShowRtbFont();
    // The control's own font dialog, always starting from Arial 12 pt: the choice goes into the
    // font settings. A cancel changes nothing, or raises error 32755 when CancelErreur is True.
    Q_INVOKABLE void ShowFont1();

    // --- Settings files and paragraph styles (shared by every editor of the thread) ---
    // Names the application INI file and the style file (`IniFilePath`, when not given, gets
    // the path chosen) and reads the style names when the style file exists.
    Q_INVOKABLE void IniAppAndSty(const QString &AppDirPath, QString &AppName,
                                  QVariant &IniFilePath);
    // The application INI file named last.
    QVariant IniFilePath() const;
    // The INI members of the service class; an empty or missing file argument is chosen by the
    // section and receives the path chosen. Failures are silent.
    Q_INVOKABLE QString INIRead(QString &stSection, QString &stKey, QVariant &Default,
                                QVariant &IniFilePath);
    Q_INVOKABLE void INIWriteItem(QString &stSection, QString &stKey, QString &stValue,
                                  QVariant &IniFilePath);
    Q_INVOKABLE void INIDeleteItem(QString &stSection, QString &stKey, QVariant &IniFilePath);
    Q_INVOKABLE void INIDeleteSection(QString &stSection, QVariant &IniFilePath);
    // Keeps the window the host's number stands for above the others (`Topmost` True) or
    // releases it; 0 when the number stands for no window.
    Q_INVOKABLE qint32 OnTopwin(qint32 hwnd, bool Topmost);
    // The printing margins of the application INI file into the document's page parameters; a
    // missing or unreadable one is 1440.
    Q_INVOKABLE void ReadMargins();
    // Applies style `Index` of the paragraph dialog's list to the current paragraph: 0
    // Standard, 1 Marbrin, then the user styles.
    Q_INVOKABLE void ApplyStyle(short Index);
    // Applies a style record to the current paragraph (its bold, italic, underline and
    // strike-through are not applied).
    Q_INVOKABLE void ApplyParaStyle(TParaStyle &newSty);
    // Opens the shared paragraph dialog on this editor, placed from `l` and `T` (twips).
    Q_INVOKABLE void ShowFrmPara(qint32 &l, qint32 &T);
    // Tells the host that the style names changed (the list object itself).
    void RaiseStyCollectChange();

    // The children and shared fields, for the control's own parts and its tests.
    zRTBState &state() const { return *d; }

signals:
    void Alignment(short &idx); // never raised
    void Change();
    void Click();
    void DblClick();
    void KeyDown(short &KeyCode, short &Shift);
    void KeyPress(short &KeyAscii);
    void KeyUp(short &KeyCode, short &Shift);
    void MouseDown(short &Button, short &Shift, float &x, float &y);
    void MouseMove(short &Button, short &Shift, float &x, float &y);
    void MouseUp(short &Button, short &Shift, float &x, float &y);
    void SelChange();
    void vScroll();
    void hScroll();
    void RulerIndentChange();
    void StyCollectChange(QVariant &StyNames);
    void KeyDownAlt(short &KeyCode);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Lays the children out in the control's size; a step the size makes impossible is
    // skipped. Ends by arming the ruler's drawing.
    void Resize();
    // x plus, or minus, the gutter's width while the gutter shows.
    std::int32_t PlusGutterWidth(const std::int32_t &x) const;
    std::int32_t MinusGutterWidth(const std::int32_t &x) const;

    // The pending command's timer fired.
    void runPendingCommand();
    // The ruler's height (which places the markers and draws).
    void SetRulerHeight(std::int32_t h);
    // A look property of the ruler changed: reported, then drawn.
    void rulerLookChanged(const char *name);
    // The ruler's menus.
    void rulerMouseDown(short button, short shift, float x, float y);
    void chooseUnit(int index);
    void changeHeight(int index);

    // The markers from the current paragraph's tab stops and indents, and back.
    void RtbTabsToRuler();
    void RtbIndentsToRuler();
    void RulerTabsToRtb();
    void SupprTab(short idx);
    // Writes `stops` (sorted here) as the selection's tab stops and shows the first 16.
    void writeTabStops(QList<double> stops);
    // Shows the stops (positions from the text's left edge) over the text: each marker at its
    // stop plus the origin the indent markers use.
    void showTabMarkers(const QList<double> &stops);
    // Where position 0 of the paragraph stands on the ruler: the left offset, and the gutter's
    // width while it is shown.
    double markerOrigin() const;
    // The stops the tab-stop markers show, as positions from that origin; markers past the
    // stops shown are parked out of sight and show none.
    QList<double> shownTabStops() const;
    // Runs `moveOrigin`, which changes the origin (the left offset or the gutter), and keeps
    // the markers measured from it showing what they showed: they move with the text.
    void keepMarkersOverText(const std::function<void()> &moveOrigin);
    void connectMarkers();
    void tabMarkerDown(int index, short button);
    void tabMarkerMove(int index, short button, float x);
    void line1MarkerMove(short button, float x);
    void leftMarkerMove(short button, float x);
    void rightMarkerMove(short button, float x);

    // The first-line indent by `d` twips; `keepBody` keeps the other lines where they are.
    void ApplyLine1IndentMm(float d, bool keepBody);
    // Runs an indent command over the selection: at once when `single` holds for it (or
    // `direct`), else on its longest uniform leading part, then `rest` on the remainder; the
    // selection is restored and raises no SelChange meanwhile.
    void runIndentCommand(const std::function<bool()> &single, bool direct,
                          const std::function<void()> &apply, const std::function<void()> &rest);
    // Selects the whole paragraph first when the selection is shorter than 2 characters.
    void paragraphFirst();
    // The service class, created on first use.
    Api1 &api();

    // Writes the text and a CR LF to the file in Windows-1252, replacing it at once; error 75
    // with the reason when it cannot.
    bool WriteStrToFile(const QVariant &text, const QString &path);
    // Selects the line holding the selection start; its text.
    QString GetLineText();
    // The document box stops painting and hides its selection; and back, selection shown.
    void FreezeRtb();
    void UnfreezeRtb();
    // The control's file services, created on first use.
    FileSystem &fileSystem();

    // The gutter's numbers for the first visible lines.
    void DrawLineNumbers();

    // Wraps both boxes for `mode` when it differs from the kept mode, or always when
    // `evenIfKept`; then keeps it. Reports the change either way.
    void applyViewMode(std::int32_t mode, bool evenIfKept);

    // The relays of the document box's events.
    void connectDocumentBox();
    void rtbKeyDown(short &KeyCode, short &Shift);
    void rtbKeyUp(short &KeyCode, short &Shift);
    void rtbClick();
    void rtbSelChange();
    void rtbScrolled(Qt::Orientation orientation);
    // Replaces the document box's selection by a tab character, unless the box is locked or
    // read-only.
    void typeTab();

    std::unique_ptr<zRTBState> d;

    QVariant forwardedGet(QLatin1StringView name) const;
    void forwardedLet(QLatin1StringView name, const QVariant &value);
    QVariant dialogSettingGet(QLatin1StringView name) const;
    void dialogSettingLet(QLatin1StringView name, const QVariant &value);

    friend struct zrtbbag::Table;
    friend struct zrtbforward::Table;
};
