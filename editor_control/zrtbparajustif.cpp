/*
 * Re-lays out the document box by sending it a same-size resize event; lr reports 0.
 */
#include <QCoreApplication>
#include <QResizeEvent>

#include "richtext/box/richtextbox.h"
#include "zrtb.h"
#include "zrtbstate.h"

void zRTB::SetParaJustif(QVariant &lr)
{
    ctl::RichTextBox *box = d->Rtb;
    QResizeEvent sized(box->size(), box->size());
    QCoreApplication::sendEvent(box, &sized);
    lr = 0;
}
