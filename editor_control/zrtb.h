#pragma once

#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "automation/control.h"

class Api1;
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
    Q_PROPERTY(QString TextRTF READ TextRTF WRITE setTextRTF)
    Q_PROPERTY(qint32 RulerHeight READ RulerHeight WRITE setRulerHeight)
    Q_PROPERTY(qint32 RulerLeftOffset READ RulerLeftOffset WRITE setRulerLeftOffset)
    Q_PROPERTY(qint32 RulerRightOffset READ RulerRightOffset WRITE setRulerRightOffset)
    Q_PROPERTY(short RulerAppearance READ RulerAppearance WRITE setRulerAppearance)
    Q_PROPERTY(short RulerBorderStyle READ RulerBorderStyle WRITE setRulerBorderStyle)
    Q_PROPERTY(uint RulerBackColor READ RulerBackColor WRITE setRulerBackColor)
    Q_PROPERTY(uint RulerForeColor READ RulerForeColor WRITE setRulerForeColor)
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

    // The whole document as RTF.
    QString TextRTF() const;
    void setTextRTF(const QString &rtf);

    // Paragraph alignments.
    enum RtbAlignment : qint32 { ALeft = 1, ARight = 2, ACenter = 3, AJustify = 4 };
    Q_ENUM(RtbAlignment)
    enum RtbSensIndent : qint32 { IPlus = 1, Imoins = -1 };
    Q_ENUM(RtbSensIndent)
    enum RtbAlignConstants : qint32 { cbsLeft = 0, cbsRight = 1, cbsCenter = 2, cbsJustify = 3 };
    Q_ENUM(RtbAlignConstants)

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
    void showTabMarkers(const QList<double> &stops);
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

    // The gutter's numbers for the first visible lines.
    void DrawLineNumbers();

    // Wraps both boxes for `mode` when it differs from the kept mode, or always when
    // `evenIfKept`; then keeps it. Reports the change either way.
    void applyViewMode(std::int32_t mode, bool evenIfKept);

    // The relays of the document box's events.
    void connectDocumentBox();
    void rtbKeyDown(short &KeyCode, short Shift);
    void rtbKeyUp(short &KeyCode, short Shift);
    void rtbClick();
    void rtbSelChange();
    void rtbScrolled(Qt::Orientation orientation);
    // Replaces the document box's selection by a tab character, unless the box is locked or
    // read-only.
    void typeTab();

    std::unique_ptr<zRTBState> d;

    friend struct zrtbbag::Table;
};
