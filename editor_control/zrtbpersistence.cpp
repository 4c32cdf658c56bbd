
/*
 * Sets defaults for the control's properties and loads and saves them through the zrtbbag entry
 * table. InitProperties resets the box's text and font name and the dialog settings.
 * ReadProperties reads each entry with its default resolved against the control, converts it and
 * applies it, then redraws the ruler and reapplies its height. WriteProperties writes the entries
 * in the table's write order, then re-runs the layout.
 */
#include "automation/propertybag.h"
#include "core/conversions.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "richtext/fontobject.h"
#include "skiponfailure.h"
#include "twipsgeometry.h"
#include "zrtb.h"
#include "zrtbbag.h"
#include "zrtbstate.h"

void zRTB::InitProperties()
{
    d->Rtb->setEnabled(true);
    // The ambient font goes to the font's default property, its name: the size stays.
    d->Rtb->Font()->setName(ambientFont().family());
    d->Rtb->setText(QString());
    // rtbtmp takes the document box's font object after the ambient name is set on it.
    d->rtbtmp->setFont(d->Rtb->Font());
    DialogSettings &s = d->dialog;
    s.CancelErreur = false;
    s.DialogTitle.clear();
    s.InitialDir.clear();
    s.FILTER.clear();
    s.FilterIndex = 1;
    s.MultiSelect = false;
    s.FontName = QStringLiteral("Arial");
    s.FontSize = 10;
    s.FontColor = 0;
    s.FontBold = false;
    s.FontItalic = false;
    s.FontUnderline = false;
    s.FontStrikeThru = false;
    d->docParam.DocFileName.clear();
}

// Loading skips a value the control rejects (a wrong kind, a negative height) and goes on.
void zRTB::ReadProperties(ctl::PropertyBag &bag)
{
    for (const zrtbbag::Entry &e : zrtbbag::entries())
        skipOnFailure([&] {
            const QVariant stored = bag.ReadProperty(e.key, zrtbbag::resolve(e.readDefault, *this));
            e.apply(*this, zrtbbag::convert(e, stored));
        });
    skipOnFailure([&] { DrawRuler(); });
    skipOnFailure([&] { SetRulerHeight(ctl::toInt32(twips::height(d->Ruler))); });
}

void zRTB::WriteProperties(ctl::PropertyBag &bag)
{
    for (const zrtbbag::Entry *e : zrtbbag::writeOrder())
        bag.WriteProperty(e->key, e->value(*this), zrtbbag::resolve(e->writeDefault, *this));
    Resize();
}
