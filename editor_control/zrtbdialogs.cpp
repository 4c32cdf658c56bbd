/*
 * Opens the print, print-setup, page-setup and font dialogs through the service object from api(),
 * handing it the document's shared docParam. It also runs the control's own font dialog, whose
 * choice is stored in the dialog settings and not applied to the text. t2m and m2t pass their
 * argument straight to the service's functions of the same name.
 */
#include <QFont>
#include <QFontInfo>

#include "api1.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/fontdialog.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// The font the control's own dialog always offers first; where Arial is absent, the face the
// system puts in its place.
ctl::FontChoice firstFontChoice()
{
    return {QFontInfo(QFont(QStringLiteral("Arial"))).family(), 120, false, false, false, false, 0};
}

} // namespace

qint32 zRTB::t2m(qint32 &v)
{
    return api().t2m(v);
}

qint32 zRTB::m2t(qint32 &v)
{
    return api().m2t(v);
}

void zRTB::ShowPrintSetup(qint32 &hwnd)
{
    QString none;
    api().ShowPrinter(hwnd, d->docParam, none);
}

void zRTB::ShowPrintDialog(qint32 &hwnd, QVariant &FilePath)
{
    // A missing FilePath goes in as an empty path and stays missing afterwards; a supplied one
    // receives whatever path the service leaves in it.
    QString path = ctl::isMissing(FilePath) ? QString() : ctl::toText(FilePath);
    api().ShowPrinter(hwnd, d->docParam, path);
    if (!ctl::isMissing(FilePath))
        FilePath = path;
}

void zRTB::ShowPageSetup(qint32 &hwnd)
{
    api().ShowPageSetup(hwnd, d->docParam);
}

void zRTB::ShowRtbFont()
{
    api().ShowFont(d->Rtb);
}

void zRTB::ShowFont1()
{
    ctl::FontChoice choice = firstFontChoice();
    if (!ctl::chooseFont(choice, 10, 72, this)) {
        // Cancelling raises error 32755 only when CancelErreur is set; either way the settings
        // keep their previous values.
        if (d->dialog.CancelErreur)
            ctl::raiseError(32755, QStringLiteral("Annulation était sélectionné."),
                            QStringLiteral("Velmar"));
        return;
    }
    DialogSettings &s = d->dialog;
    s.FontName = choice.name;
    // Tenths become points with ties to even: 125 tenths give 12.5, then 12; 135 give 13.5, then
    // 14.
    s.FontSize = ctl::toInt16(ctl::roundHalfEven(choice.pointTenths / 10.0));
    s.FontColor = std::int32_t(choice.color);
    // Each style follows what was chosen, whatever the weight.
    s.FontBold = choice.bold;
    s.FontItalic = choice.italic;
    s.FontUnderline = choice.underline;
    s.FontStrikeThru = choice.strikeOut;
}
