/*
 * Relays the document box's events to the host, some through direct connections and some through
 * handlers that first refresh the ruler or the line numbers. Key-down goes through the control's
 * KeyDownRules, which decides for each key whether to type a tab and whether to hold the key back,
 * send it as KeyDownAlt or send it as KeyDown.
 */
#include "richtext/box/richtextbox.h"
#include "zrtb.h"
#include "zrtbstate.h"

void zRTB::connectDocumentBox()
{
    ctl::RichTextBox *box = d->Rtb;
    connect(box, &ctl::RichTextBox::Change, this, &zRTB::Change);
    connect(box, &ctl::RichTextBox::Click, this, &zRTB::rtbClick);
    connect(box, &ctl::RichTextBox::DblClick, this, &zRTB::DblClick);
    connect(box, &ctl::RichTextBox::KeyDown, this, &zRTB::rtbKeyDown);
    connect(box, &ctl::RichTextBox::KeyPress, this, &zRTB::KeyPress);
    connect(box, &ctl::RichTextBox::KeyUp, this, &zRTB::rtbKeyUp);
    // By reference both ways: what the host's handler writes reaches the box.
    connect(box, &ctl::RichTextBox::MouseDown, this, &zRTB::MouseDown);
    connect(box, &ctl::RichTextBox::MouseMove, this, &zRTB::MouseMove);
    connect(box, &ctl::RichTextBox::MouseUp, this, &zRTB::MouseUp);
    connect(box, &ctl::RichTextBox::SelChange, this, &zRTB::rtbSelChange);
}

void zRTB::rtbKeyDown(short &KeyCode, short &Shift)
{
    const KeyDownRules::Step step = d->keys.keyDown(KeyCode);
    if (step.typeTab)
        typeTab();
    switch (step.route) {
    case KeyDownRules::Route::Held:
        break;
    case KeyDownRules::Route::KeyDownAlt:
        emit KeyDownAlt(KeyCode);
        // The rules are told after the emit that the Alt event has gone out.
        d->keys.altDelivered();
        break;
    case KeyDownRules::Route::KeyDown:
        emit KeyDown(KeyCode, Shift);
        break;
    }
}

void zRTB::typeTab()
{
    ctl::RichTextBox *box = d->Rtb;
    // A Locked or read-only box keeps its text, and the tab is not typed.
    if (box->Locked() || box->isReadOnly())
        return;
    box->setSelText(QStringLiteral("\t"));
}

void zRTB::rtbKeyUp(short &KeyCode, short &Shift)
{
    // Indents go to the ruler before KeyUp, so the host's handler sees current values.
    RtbIndentsToRuler();
    emit KeyUp(KeyCode, Shift);
}

void zRTB::rtbClick()
{
    RtbIndentsToRuler();
    RtbTabsToRuler();
    emit Click();
}

void zRTB::rtbSelChange()
{
    // While an indent change is in progress the selection change is dropped entirely: there is no
    // line-number redraw and no SelChange.
    if (d->IndentChangeBusy)
        return;
    DrawLineNumbers();
    emit SelChange();
}

void zRTB::rtbScrolled(Qt::Orientation orientation)
{
    // Horizontal scrolling leaves the line numbers as they are; only vertical scrolling redraws
    // them.
    if (orientation == Qt::Horizontal) {
        emit hScroll();
        return;
    }
    DrawLineNumbers();
    emit vScroll();
}
