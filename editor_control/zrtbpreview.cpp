// The editor's preview and print requests.
#include <QApplication>
#include <QPointer>

#include "core/conversions.h"
#include "printpreview.h"
#include "richtext/box/richtextbox.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// A margin below 60 twips (an empty one counts as 0) is taken as an inch.
void raiseSmallMargin(QVariant &margin)
{
    if ((margin.isValid() ? ctl::toDouble(margin) : 0.0) < 60)
        margin = 1440;
}

// Unloads every window named PrintPreview: closed and ended.
void unloadPreviews()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName().compare(QLatin1String("PrintPreview"), Qt::CaseInsensitive) == 0) {
            w->close();
            delete w;
        }
    }
}

// The preview window of the thread that prints without showing it. The editor that first
// needs it owns it; once that editor ends, the next print makes another.
PrintPreview &sharedPreview(QWidget *owner)
{
    thread_local QPointer<PrintPreview> shared;
    if (!shared)
        shared = new PrintPreview(owner);
    return *shared;
}

} // namespace

void zRTB::DocPrintPreview()
{
    docParam &dp = d->docParam;
    dp.StrPrintFile = d->Rtb->TextRTF();
    dp.RtbWidth = ctl::toInt32(d->Rtb->Width());
    for (QVariant *margin : {&dp.LeftMargin, &dp.RightMargin, &dp.TopMargin, &dp.BottomMargin})
        raiseSmallMargin(*margin);
    const QPointer<PrintPreview> guard(new PrintPreview);
    guard->setRePreview(true);
    while (guard && guard->RePreview()) {
        guard->setRePreview(false);
        guard->SetdocParam(dp);
        guard->setzRTB(this);
        guard->setRtb(d->Rtb);
        guard->Show(1);
        if (guard && guard->RePreview()) {
            // The page setup made in the preview is the document's from now on.
            const docParam &chosen = guard->pageRecord();
            dp.LeftMargin = chosen.LeftMargin;
            dp.TopMargin = chosen.TopMargin;
            dp.RightMargin = chosen.RightMargin;
            dp.BottomMargin = chosen.BottomMargin;
            dp.PaperSize = chosen.PaperSize;
            dp.Orientation = chosen.Orientation;
        }
    }
    unloadPreviews();
    delete guard.data();
}

void zRTB::PrintRichText()
{
    PrintPreview &window = sharedPreview(this);
    window.setzRTB(this);
    window.setRtb(d->Rtb);
    window.PrintRTB(d->Rtb, d->docParam);
}
