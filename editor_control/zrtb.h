#pragma once

#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "automation/control.h"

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
    // The ruler: its drawing and its height (which places the markers and draws).
    void DrawRuler();
    void SetRulerHeight(std::int32_t h);
    // The markers from the current paragraph's tab stops and indents.
    void RtbTabsToRuler();
    void RtbIndentsToRuler();
    // The gutter's numbers for the first visible lines.
    void DrawLineNumbers();
    // The document box's advanced typography; true when it took.
    bool SetAdvancedTypography();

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
