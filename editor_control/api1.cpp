/*
 * Carries the editor's font, colour, unit and paragraph services over a rich text box selection
 * and plain values. The font dialog works on a TFontInfo record: ShowFont fills one from the
 * selection, runs chooseFont and writes each field back, while ShowFontEx runs chooseFont on the
 * caller's record. Background colours pass through TranslateColor before reaching the box's
 * character format. Most box steps run inside skipOnFailure, so one failing read or write skips
 * only that step. The grid steps used by the rounding methods are fixed when the object is built.
 */
#include "api1.h"

#include <QWidget>
#include <cmath>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/colordialog.h"
#include "forms/fontdialog.h"
#include "richtext/box/richtextbox.h"
#include "richtext/charformat.h"
#include "skiponfailure.h"

namespace {

// The paragraph delimiter searched for by UpTo and Span.
const QString kLineBreak = QStringLiteral("\r\n");

// Worked with a grid g of 60: a v of 100 gives floor(115 / 60) = 1, so 60, while 105 gives
// floor(120 / 60) = 2, so 120. The result rounds away from zero once the remainder reaches 45,
// three quarters of a step. A v of -110 with negatives allowed gives -120.
double roundToGrid(double v, double g, bool allowNegative)
{
    if (!allowNegative && v < 0)
        return 0;
    const double sign = v > 0 ? 1 : (v < 0 ? -1 : 0);
    return g * sign * std::floor((std::abs(v) + g / 4) / g);
}

// A mixed attribute fails the step that reads it.
QVariant notNull(const QVariant &v)
{
    // Error 94 is raised inside skipOnFailure in ShowFont, so a Null attribute leaves its field as
    // the record had it.
    if (ctl::isNull(v))
        ctl::raiseError(94, QStringLiteral("Invalid use of Null"));
    return v;
}

// GetFontBackColorEX and FontBackColorEX treat a null result as no box and do nothing with it.
ctl::RichTextBox *boxOf(std::int32_t hwnd)
{
    return ctl::RichTextBox::fromHandle(hwnd);
}

} // namespace

// Four pixels each way in twips, read from the screen only at construction.
Api1::Api1()
    : GridX(ctl::toInt16(float(ctl::twipsPerPixelX()) * 4)),
      GridY(ctl::toInt16(float(ctl::twipsPerPixelY()) * 4))
{}

TFontInfo Api1::ShowFontEx(TFontInfo &font, std::int32_t ownerHwnd)
{
    // The result of chooseFont is dropped: a cancel returns the record unchanged.
    chooseFont(font, ownerHwnd);
    return font;
}

bool Api1::chooseFont(TFontInfo &font, std::int32_t ownerHwnd)
{
    // The widening to 32 bits lets a size of 3277 give 32770 and raise error 6 instead of wrapping
    // around.
    if (std::int32_t(font.Size) * 10 > 32767)
        ctl::raiseError(6);
    // The name is cut to 31 characters and the size goes in as tenths of a point.
    ctl::FontChoice choice{
        font.Name.left(31), font.Size * 10,           font.Bold, font.Italic, font.Underline,
        font.Strikethru,    std::uint32_t(font.Color)};
    if (!ctl::chooseFont(choice, 7, 72, boxOf(ownerHwnd)))
        return false;
    font.Name = choice.name.left(31);
    font.Size = ctl::toInt16(choice.pointTenths / 10.0);
    font.Color = std::int32_t(choice.color);
    font.Bold = choice.bold;
    font.Italic = choice.italic;
    font.Underline = choice.underline;
    font.Strikethru = choice.strikeOut;
    return true;
}

void Api1::ShowFont(ctl::RichTextBox *box)
{
    // Error 91 is raised when there is no box.
    if (!box)
        ctl::raiseError(91, QStringLiteral("Object variable or With block variable not set"));
    const std::int32_t owner = box->hWnd();
    // A mixed attribute reads Null, which fails its step: the field keeps its first value.
    TFontInfo f;
    skipOnFailure([&] { f.Name = ctl::toText(notNull(box->SelFontName())); });
    skipOnFailure([&] { f.Size = ctl::toInt16(notNull(box->SelFontSize())); });
    skipOnFailure([&] { f.Italic = ctl::toBool(notNull(box->SelItalic())); });
    skipOnFailure([&] { f.Underline = ctl::toBool(notNull(box->SelUnderline())); });
    skipOnFailure([&] { f.Strikethru = ctl::toBool(notNull(box->SelStrikeThru())); });
    skipOnFailure([&] { f.Color = ctl::toInt32(notNull(box->SelColor())); });
    skipOnFailure([&] { f.Bold = ctl::toBool(notNull(box->SelBold())); });
    bool confirmed = false;
    // A failure inside chooseFont, such as error 6 for an oversized size, leaves `confirmed`
    // false, so the selection is not touched.
    skipOnFailure([&] { confirmed = chooseFont(f, owner); });
    // A cancel leaves the selection, mixed formats included, as it is.
    if (!confirmed)
        return;
    // Each property is set in its own step, so one refused setter does not stop the rest.
    skipOnFailure([&] { box->setSelFontName(f.Name); });
    skipOnFailure([&] { box->setSelFontSize(f.Size); });
    skipOnFailure([&] { box->setSelItalic(f.Italic); });
    skipOnFailure([&] { box->setSelUnderline(f.Underline); });
    skipOnFailure([&] { box->setSelStrikeThru(f.Strikethru); });
    skipOnFailure([&] { box->setSelColor(f.Color); });
    skipOnFailure([&] { box->setSelBold(f.Bold); });
}

std::int32_t Api1::GetFontBackColorEX(std::int32_t hwnd)
{
    ctl::RichTextBox *box = boxOf(hwnd);
    return box ? std::int32_t(box->charFormat().backColor) : 0;
}

void Api1::FontBackColorEX(std::int32_t hwnd, std::uint32_t color)
{
    ctl::CharFormat c;
    c.mask = ctl::CharFormat::BackColor;
    // -1 as unsigned selects the automatic background flag; any other value goes through
    // TranslateColor.
    if (color == 0xFFFFFFFF) {
        c.effects = ctl::CharFormat::AutoBackColor;
        c.backColor = 0xFFFFFFFF;
    } else {
        c.backColor = TranslateColor(color, 0);
    }
    if (ctl::RichTextBox *box = boxOf(hwnd))
        box->setCharFormat(c);
}

void Api1::SetFontBackColorEx(std::int32_t hwnd)
{
    // An invalid variant is ShowColor's cancel.
    const QVariant v = ShowColor(hwnd);
    if (!v.isValid())
        return;
    FontBackColorEX(hwnd, std::uint32_t(ctl::toInt32(v)));
}

QVariant Api1::ShowColor(std::int32_t ownerHwnd)
{
    ctl::CustomColors custom;
    // The custom colours are filled with 0xFFFFFF on every call, so no choice carries over to the
    // next dialog.
    custom.fill(0xFFFFFF);
    const auto chosen = ctl::chooseColor(custom, std::nullopt, boxOf(ownerHwnd));
    if (!chosen)
        return {};
    return QVariant(std::int32_t(*chosen));
}

std::uint32_t Api1::TranslateColor(std::uint32_t color, std::int32_t palette)
{
    (void)palette;
    // Plain RGB values pass unchanged. System colours with an index up to 24 come back as their
    // current RGB. Everything else gives 0xFFFFFFFF, and `palette` is ignored.
    if (color <= 0xFFFFFF)
        return color;
    if (ctl::isSystemColor(color) && (color & 0xFFFFFF) <= 24)
        return ctl::oleFromColor(ctl::colorFromOle(color));
    return 0xFFFFFFFF;
}

std::int32_t Api1::t2m(std::int32_t twips) const
{
    return ctl::toInt32(twips / 57.0);
}

std::int32_t Api1::m2t(std::int32_t mm) const
{
    // Multiplying in 64 bits lets overflow be caught: 40,000,000 mm gives 2,280,000,000, above
    // INT32_MAX, so error 6 is raised.
    const std::int64_t t = std::int64_t(mm) * 57;
    if (t < INT32_MIN || t > INT32_MAX)
        ctl::raiseError(6);
    return std::int32_t(t);
}

float Api1::ArrondXmm(float value, bool allowNegative) const
{
    return float(roundToGrid(value, GridX, allowNegative));
}

float Api1::ArrondYmm(float value, bool allowNegative) const
{
    return float(roundToGrid(value, GridY, allowNegative));
}

void Api1::SelectParagraph(ctl::RichTextBox *box, std::int32_t start)
{
    // A negative start keeps the current selection start.
    if (start >= 0)
        box->setSelStart(start);
    box->UpTo(kLineBreak, false, false);
    int p = box->SelStart();
    box->setSelLength(1);
    // Up to three times, a one-character selection at p whose text does not read back as one
    // character moves p on by one.
    skipOnFailure([&] {
        for (int i = 0; i < 3; ++i) {
            QString t;
            skipOnFailure([&] { t = box->SelText(); });
            if (t.size() == 1)
                break;
            ++p;
            box->setSelStart(p);
            box->setSelLength(1);
        }
    });
    skipOnFailure([&] { box->setSelStart(p); });
    skipOnFailure([&] { box->UpTo(kLineBreak, true, false); });
    // e starts at p, so a failed read of the end leaves an empty selection at p.
    int e = p;
    skipOnFailure([&] { e = box->SelStart(); });
    skipOnFailure([&] { box->setSelStart(p); });
    skipOnFailure([&] { box->setSelLength(e - p); });
    skipOnFailure([&] { box->SetFocus(); });
}

void Api1::oldSelectParagraph(ctl::RichTextBox *box)
{
    // Spans the selection outwards over the line breaks in each direction in turn, without moving
    // the focus.
    box->Span(kLineBreak, false, true);
    box->Span(kLineBreak, true, true);
}
