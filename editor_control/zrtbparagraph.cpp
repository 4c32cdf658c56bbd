/*
 * Sets and reads the selection's paragraph formatting in the document box: space before and after,
 * alignment, line spacing and the three indents. The space, alignment and line-spacing setters
 * first widen a short selection to its paragraph, then write one ParaFormat field through the box.
 * The indent setters go through runIndentCommand, which holds IndentChangeBusy set throughout.
 * When the selection's paragraphs disagree, it applies the change to the longest uniform leading
 * part and recurses on the rest in relative mode. Distances are scaled by GridX or GridY and
 * rounded through the Api1 helper, which is created on first use.
 */
#include <exception>

#include "api1.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/modal.h"
#include "richtext/box/richtextbox.h"
#include "richtext/paraformat.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

using ctl::ParaFormat;

// True when the box reports one value for the whole selection; it answers Null when the paragraphs
// differ.
bool isSingle(const QVariant &v)
{
    return !ctl::isNull(v);
}

// A missing optional argument counts as false, so relative mode must be asked for explicitly.
bool optionalTrue(const QVariant &v)
{
    return !ctl::isMissing(v) && ctl::toBool(v);
}

// Keeps the selection-change guard set for a scope, then puts back what it was: a nested
// command ending does not let the outer one's selection changes through.
class GuardScope {
public:
    explicit GuardScope(bool &guard) : m_guard(guard), m_before(guard) { m_guard = true; }
    ~GuardScope() { m_guard = m_before; }
    GuardScope(const GuardScope &) = delete;
    GuardScope &operator=(const GuardScope &) = delete;

private:
    bool &m_guard;
    bool m_before;
};

} // namespace

// Created on first use and kept in the control's state.
Api1 &zRTB::api()
{
    if (!d->api)
        d->api = std::make_unique<Api1>();
    return *d->api;
}

void zRTB::paragraphFirst()
{
    // A caret or a one-character selection is widened to its whole paragraph before formatting.
    if (d->Rtb->SelLength() < 2)
        SelectParagraph();
}

void zRTB::SelectParagraph()
{
    api().SelectParagraph(d->Rtb, -1);
}

QVariant zRTB::SetAdvancedTypography()
{
    d->Rtb->setTypographyOptions(1, 1);
    return {};
}

// --- Spaces ---

float zRTB::GetSpaceBefore(QVariant &lr)
{
    const ParaFormat p = d->Rtb->paraFormat();
    // lr gets the mask's SpaceBefore bit, which is nonzero only when the selection's paragraphs
    // agree. The result is the stored value divided by GridY.
    lr = qint32(p.mask & ParaFormat::SpaceBefore);
    return float(p.spaceBefore) / d->GridY;
}

float zRTB::GetSpaceAfter(QVariant &lr)
{
    const ParaFormat p = d->Rtb->paraFormat();
    lr = qint32(p.mask & ParaFormat::SpaceAfter);
    return float(p.spaceAfter) / d->GridY;
}

float zRTB::GetSpaceBefore()
{
    QVariant scratch;
    return GetSpaceBefore(scratch);
}

float zRTB::GetSpaceAfter()
{
    QVariant scratch;
    return GetSpaceAfter(scratch);
}

qint32 zRTB::SetSpaceBefore(float mm, const QVariant &relative)
{
    paragraphFirst();
    // Relative mode adds to the current value in grid units. For example, with a current value of
    // 3, an mm of 2 and relative mode, (3 + 2) * GridY is rounded by ArrondYmm and written.
    const double v = (optionalTrue(relative) ? GetSpaceBefore() + mm : mm) * d->GridY;
    ParaFormat p;
    p.mask = ParaFormat::SpaceBefore;
    p.spaceBefore = ctl::toInt32(api().ArrondYmm(float(v), false));
    // Returns 1 when the box accepts the format, 0 otherwise.
    return d->Rtb->setParaFormat(p) ? 1 : 0;
}

qint32 zRTB::SetSpaceAfter(float mm, const QVariant &relative)
{
    paragraphFirst();
    const double v = (optionalTrue(relative) ? GetSpaceAfter() + mm : mm) * d->GridY;
    ParaFormat p;
    p.mask = ParaFormat::SpaceAfter;
    p.spaceAfter = ctl::toInt32(api().ArrondYmm(float(v), false));
    return d->Rtb->setParaFormat(p) ? 1 : 0;
}

// --- Alignment and line spacing ---

QVariant zRTB::SetAlignment(qint32 eAlign)
{
    paragraphFirst();
    SetAdvancedTypography();
    d->Rtb->Refresh();
    ctl::DoEvents();
    ParaFormat p;
    p.mask = ParaFormat::Alignment;
    p.alignment = ctl::toInt16(double(eAlign));
    d->Rtb->setParaFormat(p);
    return {};
}

short zRTB::GetAlignment()
{
    return d->Rtb->paraFormat().alignment;
}

void zRTB::SetLineSpacing(qint32 LineSpacing, QVariant &lr)
{
    paragraphFirst();
    ParaFormat p;
    p.mask = ParaFormat::LineSpacing;
    // Values above 100 are an exact spacing. Values of 100 and below are twentieths of a line, so
    // 20 is single and 40 is double.
    p.lineSpacingRule = LineSpacing > 100 ? ParaFormat::Exactly : ParaFormat::Twentieths;
    p.lineSpacing = LineSpacing;
    lr = qint32(d->Rtb->setParaFormat(p) ? 1 : 0);
}

void zRTB::SetLineSpacing(qint32 LineSpacing)
{
    QVariant scratch;
    SetLineSpacing(LineSpacing, scratch);
}

qint32 zRTB::GetLineSpacing()
{
    QVariant scratch;
    return GetLineSpacing(scratch);
}

qint32 zRTB::GetLineSpacing(QVariant &lr)
{
    const ParaFormat p = d->Rtb->paraFormat();
    lr = qint32(p.mask & ParaFormat::LineSpacing);
    // The named rules map onto the same twentieths scale SetLineSpacing takes. A Double paragraph
    // reads 40, and writing 40 back sets 40 twentieths.
    switch (p.lineSpacingRule) {
    case ParaFormat::Single:
        return 20;
    case ParaFormat::OneAndHalf:
        return 30;
    case ParaFormat::Double:
        return 40;
    default:
        return p.lineSpacing;
    }
}

// --- Indents ---

void zRTB::runIndentCommand(const std::function<bool()> &single, bool direct,
                            const std::function<void()> &apply, const std::function<void()> &rest)
{
    GuardScope guard(d->IndentChangeBusy);
    ctl::RichTextBox *box = d->Rtb;
    try {
        // Direct writes (absolute left and right indents) and uniform selections are applied in
        // one step.
        if (direct || single()) {
            apply();
            return;
        }
        // The longest leading part with one value: halving first, then a short scan down.
        const std::int32_t s = box->SelStart();
        const std::int32_t L = box->SelLength();
        std::int32_t lo = 1;
        std::int32_t hi = L;
        // Example: L is 9 and only the first 4 characters are uniform. mid 5 is mixed, so hi
        // becomes 5 and the halving stops. The scan tries 6, then 5, then 4, which is uniform, so
        // found is 4. apply formats those 4 characters, rest handles the remaining 5, and the
        // selection is restored.
        while (hi - lo >= 5) {
            const std::int32_t mid = ctl::toInt32((hi + lo) / 2.0);
            box->setSelLength(mid);
            (single() ? lo : hi) = mid;
        }
        // If no length in the scan is uniform, found stays 0 and rest covers the whole selection
        // from s.
        std::int32_t found = 0;
        for (std::int32_t k = hi + 1; k >= lo - 1; --k) {
            box->setSelLength(k);
            if (single()) {
                found = k;
                break;
            }
        }
        apply();
        box->setSelStart(s + found);
        box->setSelLength(L - found);
        // rest calls the same setter in relative mode, so the remainder is split again wherever
        // its own paragraphs differ.
        rest();
        box->setSelStart(s);
        box->setSelLength(L);
    } catch (const std::exception &) {
        // The command ends quietly; the selection may stay as the search left it.
    }
}

void zRTB::SetLeftIndent(float mm, const QVariant &relative)
{
    ctl::RichTextBox *box = d->Rtb;
    const bool rel = optionalTrue(relative);
    runIndentCommand([box] { return isSingle(box->SelIndent()); }, !rel,
                     [&] {
                         // Absolute mode writes GridX * mm unrounded. Relative mode adds GridX *
                         // mm to the current indent and rounds the sum by ArrondXmm.
                         if (!rel)
                             box->setSelIndent(double(d->GridX) * mm);
                         else
                             box->setSelIndent(api().ArrondXmm(
                                 float(ctl::toDouble(box->SelIndent()) + d->GridX * mm), false));
                     },
                     [&] { SetLeftIndent(mm, true); });
}

void zRTB::SetRightIndent(float mm, const QVariant &relative)
{
    ctl::RichTextBox *box = d->Rtb;
    const bool rel = optionalTrue(relative);
    runIndentCommand([box] { return isSingle(box->SelRightIndent()); }, !rel,
                     [&] {
                         // Absolute mode starts from 0, and both modes are rounded.
                         const double base = rel ? ctl::toDouble(box->SelRightIndent()) : 0;
                         box->setSelRightIndent(
                             api().ArrondXmm(float(base + d->GridX * mm), false));
                     },
                     [&] { SetRightIndent(mm, true); });
}

void zRTB::SetLine1Indent(float mm, const QVariant &relative)
{
    ctl::RichTextBox *box = d->Rtb;
    const bool rel = optionalTrue(relative);
    // The amount is scaled by four pixels in twips, not by GridX.
    const float step = float(4 * ctl::twipsPerPixelX());
    runIndentCommand(
        [box] { return isSingle(box->SelHangingIndent()) && isSingle(box->SelIndent()); }, false,
        [&] { ApplyLine1IndentMm(mm * step, rel); }, [&] { SetLine1Indent(mm, true); });
}

void zRTB::ApplyLine1IndentMm(float d0, bool keepBody)
{
    ctl::RichTextBox *box = d->Rtb;
    Api1 &a = api();
    // Null (mixed) indents are set to 0 first, so the arithmetic below starts from numbers.
    if (ctl::isNull(box->SelHangingIndent()))
        box->setSelHangingIndent(0);
    if (ctl::isNull(box->SelIndent()))
        box->setSelIndent(0);
    const double twoPixels = 2 * ctl::twipsPerPixelX();
    const float x = a.ArrondXmm(d0, true);
    const double h0 = ctl::toDouble(box->SelHangingIndent());
    const double i0 = ctl::toDouble(box->SelIndent());
    const float iR = a.ArrondXmm(float(i0), false);
    const float n = a.ArrondXmm(iR + x, false);
    // o is the new hanging indent, chosen so the body lines (indent plus hanging) stay put while
    // the first line moves by x. Before rounding, with i0 720, h0 0 and x 240, n is 960, o is -240
    // and the body stays at 720.
    const float o = keepBody ? a.ArrondXmm(float(h0 - x), true) : a.ArrondXmm(-x, true);
    // The write order follows the change. A zero hanging indent is written exactly before the
    // indent. A growing one is written before the indent and any other after it, both two pixels
    // less than o.
    if (o == 0) {
        box->setSelHangingIndent(0);
        ctl::DoEvents();
        box->setSelIndent(n);
    } else if (o > h0) {
        box->setSelHangingIndent(o - twoPixels);
        box->setSelIndent(n);
    } else {
        box->setSelIndent(n);
        ctl::DoEvents();
        box->setSelHangingIndent(o - twoPixels);
    }
}
