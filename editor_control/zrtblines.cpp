#include "forms/messagebox.h"
#include "richtext/box/richtextbox.h"
#include "visiblelines.h"
#include "zrtb.h"
#include "zrtbstate.h"

qint32 zRTB::GetLineFromChar(qint32 lChar)
{
    return d->Rtb->GetLineFromChar(lChar);
}

qint32 zRTB::GetFirstVisibleLine()
{
    // Asked on every scroll and selection change, so counted from where it was last.
    if (!d->firstVisibleLine)
        d->firstVisibleLine = new FirstVisibleLine(d->Rtb);
    return d->firstVisibleLine->value() + 1;
}

qint32 zRTB::GetCurrentLine()
{
    return d->Rtb->lineFromChar(-1) + 1;
}

qint32 zRTB::GetTotalLines()
{
    return d->Rtb->lineCount();
}

qint32 zRTB::FileSize()
{
    return d->Rtb->textLength();
}

void zRTB::SetCurrentLine(qint32 lLine)
{
    // Line 0 asks for line -1, which is the caret's own line; a line below 0 is none (the box
    // would take any negative line as the caret's).
    const int index = lLine >= 0 ? d->Rtb->lineIndex(lLine - 1) : -1;
    if (index == -1) {
        ctl::MsgBox(QStringLiteral("Invalid line number!"), ctl::MsgBoxStyle::Critical);
        return;
    }
    d->Rtb->setSelStart(index);
}

QString zRTB::GetLineText()
{
    ctl::RichTextBox *box = d->Rtb;
    const int s = box->SelStart();
    const int start = box->lineIndex(box->lineFromChar(s));
    const int length = box->lineLength(s);
    box->setSelStart(start);
    box->setSelLength(length);
    return box->SelText();
}
