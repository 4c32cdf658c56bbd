/*
 * Reads and sets the document as RTF straight through the document box.
 */
#include "richtext/box/richtextbox.h"
#include "zrtb.h"
#include "zrtbstate.h"

QString zRTB::TextRTF() const
{
    return d->Rtb->TextRTF();
}

void zRTB::setTextRTF(const QString &rtf)
{
    d->Rtb->setTextRTF(rtf);
}
