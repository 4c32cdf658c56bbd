/*
 * Forwards a family of the control's properties to its RichTextBox through one table of rows. A
 * row gives the published name, the type values are coerced to, how a null read is handled,
 * whether a let also goes to the second box rtbtmp, the bag key to report, and optional get, set
 * and after-let functions. Rows without get and set reach the box's property of the same name
 * through Dispatch. get reads the raw value, resolves a null by the row's Mixed rule and coerces
 * it; let coerces once, writes, reports, then runs the after-let step.
 */
#include "zrtbforward.h"

#include "automation/dispatch.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "richtext/box/richtextbox.h"
#include "richtext/charformat.h"
#include "richtext/fontobject.h"
#include "richtext/paraformat.h"
#include "rowindex.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace zrtbforward {

namespace {

using namespace Qt::Literals::StringLiterals;
using ctl::RichTextBox;

// The types Dispatch::coerce converts to; a color travels as an unsigned int.
const QMetaType kLong = QMetaType::fromType<int>();
const QMetaType kInteger = QMetaType::fromType<short>();
const QMetaType kBoolean = QMetaType::fromType<bool>();
const QMetaType kColor = QMetaType::fromType<uint>();
const QMetaType kString = QMetaType::fromType<QString>();
const QMetaType kSingle = QMetaType::fromType<float>();
const QMetaType kObject = QMetaType::fromType<QObject *>();

// The box's own enabled state, whatever its parents'.
QVariant ownEnabled(const zRTB &, const RichTextBox &box)
{
    // WA_ForceDisabled is set only by disabling the widget itself, so a box greyed out because a
    // parent is disabled still reads True.
    return !box.testAttribute(Qt::WA_ForceDisabled);
}
void setEnabled(zRTB &, RichTextBox &box, const QVariant &v)
{
    box.setEnabled(v.toBool());
}

// Any border style but none reads as True; True gives the single line.
QVariant hasBorder(const zRTB &, const RichTextBox &box)
{
    // A style of 2 reads True, and writing True back stores 1.
    return box.BorderStyle() != 0;
}
void setBorder(zRTB &, RichTextBox &box, const QVariant &v)
{
    box.setBorderStyle(v.toBool() ? 1 : 0);
}

QVariant font(const zRTB &, const RichTextBox &box)
{
    return QVariant::fromValue<QObject *>(box.Font());
}
// The object itself is shared, so a change made through it later shows at once.
void setFont(zRTB &, RichTextBox &box, const QVariant &v)
{
    // Anything that is not a FontObject, including an empty variant, casts to null and raises 424.
    auto *object = qobject_cast<ctl::FontObject *>(v.value<QObject *>());
    if (!object)
        ctl::raiseError(424, QStringLiteral("Object required"));
    box.setFont(object);
}

QVariant readOnly(const zRTB &, const RichTextBox &box)
{
    return box.isReadOnly();
}
void setReadOnly(zRTB &, RichTextBox &box, const QVariant &v)
{
    box.setReadOnly(v.toBool());
}

// The line-spacing rule of the selection's first paragraph, sent as a byte.
QVariant spacing(const zRTB &, const RichTextBox &box)
{
    return int(box.paraFormat().lineSpacingRule);
}
void setSpacing(zRTB &, RichTextBox &box, const QVariant &v)
{
    const int rule = v.toInt();
    // Only 0 to 255 fit the byte, so 256 or -1 raises error 6. A value toInt cannot convert reads
    // as 0 and is accepted.
    if (rule < 0 || rule > 255)
        ctl::raiseError(6);
    ctl::ParaFormat p;
    p.mask = ctl::ParaFormat::LineSpacing;
    p.lineSpacingRule = std::uint8_t(rule);
    box.setParaFormat(p);
}

QVariant numbering(const zRTB &, const RichTextBox &box)
{
    return int(box.paraFormat().numbering);
}
void setNumbering(zRTB &, RichTextBox &box, const QVariant &v)
{
    ctl::ParaFormat p;
    p.mask = ctl::ParaFormat::Numbering;
    p.numbering = ctl::toInt16(v);
    box.setParaFormat(p);
}

// Both vertical positions are always written, so setting one clears the other. Any value but
// 0 sets the position.
template <std::uint32_t Bit> QVariant script(const zRTB &, const RichTextBox &box)
{
    return (box.charFormat().effects & Bit) == Bit;
}
template <std::uint32_t Bit> void setScript(zRTB &, RichTextBox &box, const QVariant &v)
{
    ctl::CharFormat c;
    c.mask = ctl::CharFormat::Subscript | ctl::CharFormat::Superscript;
    // Setting SelSuperScript to False writes both bits off, so it also clears a subscript.
    c.effects = v.toBool() ? Bit : 0;
    box.setCharFormat(c);
}

// A plain row hands the value to the box's property of the same name.
QVariant plainGet(const Row &row, const RichTextBox &box)
{
    // Dispatch takes a non-const box. The lookup uses the row's name as written, so selStart is
    // asked for under that spelling.
    return ctl::Dispatch::get(const_cast<RichTextBox *>(&box), row.name);
}
void plainSet(const Row &row, RichTextBox &box, const QVariant &value)
{
    ctl::Dispatch::let(&box, row.name, value);
}

QVariant rawGet(const zRTB &c, const Row &row)
{
    // Reads always come from Rtb, never from rtbtmp, even for mirrored rows.
    return row.get ? row.get(c, *c.state().Rtb) : plainGet(row, *c.state().Rtb);
}
void rawSet(zRTB &c, const Row &row, RichTextBox &box, const QVariant &value)
{
    // The box is a parameter so that let can send the same value to rtbtmp.
    if (row.set)
        row.set(c, box, value);
    else
        plainSet(row, box, value);
}

const Row &rowOf(QLatin1StringView name)
{
    const Row *row = find(name);
    // Callers pass names from the table; the assert catches any other name in debug builds.
    Q_ASSERT(row);
    return *row;
}

} // namespace

QList<Row> Table::build()
{
    using M = Mixed;
    // yes passes the key through; no is empty, so a row carrying it reports nothing on let.
    const auto yes = [](QLatin1StringView n) { return n; };
    const QLatin1StringView no;
    // Rows with null accessors forward to the box's property of their own name.
    return {
        {"RightMargin"_L1, kLong, M::Fails, false, yes("RightMargin"_L1), nullptr, nullptr,
         nullptr},
        {"SelAlignment"_L1, kInteger, M::Fails, false, yes("SelAlignment"_L1), nullptr, nullptr,
         nullptr},
        {"AutoVerbMenu"_L1, kBoolean, M::Fails, false, yes("AutoVerbMenu"_L1), nullptr, nullptr,
         nullptr},
        {"BackColor"_L1, kColor, M::Fails, false, yes("BackColor"_L1), nullptr, nullptr, nullptr},
        {"SelIndent"_L1, kLong, M::Fails, false, yes("SelIndent"_L1), nullptr, nullptr, nullptr},
        {"SelRightIndent"_L1, kLong, M::Fails, false, yes("SelRightIndent"_L1), nullptr, nullptr,
         nullptr},
        // Persisted like its neighbours, so its let reports like them.
        {"SelHangingIndent"_L1, kLong, M::Fails, false, yes("SelHangingIndent"_L1), nullptr,
         nullptr, nullptr},
        {"BulletIndent"_L1, kSingle, M::Fails, true, yes("BulletIndent"_L1), nullptr, nullptr,
         nullptr},
        {"Border"_L1, kBoolean, M::Fails, false, yes("Border"_L1), hasBorder, setBorder, nullptr},
        {"Enabled"_L1, kBoolean, M::Fails, true, yes("Enabled"_L1), ownEnabled, setEnabled,
         nullptr},
        {"FileName"_L1, kString, M::Fails, false, yes("FileName"_L1), nullptr, nullptr, nullptr},
        {"font"_L1, kObject, M::Fails, false, yes("Font"_L1), font, setFont, nullptr},
        {"HideSelection"_L1, kBoolean, M::Fails, true, yes("HideSelection"_L1), nullptr, nullptr,
         nullptr},
        {"Locked"_L1, kBoolean, M::Fails, true, yes("Locked"_L1), nullptr, nullptr, nullptr},
        // The window's own read-only state, apart from Locked.
        {"ReadOnly"_L1, kBoolean, M::Fails, false, no, readOnly, setReadOnly, nullptr},
        {"SelBold"_L1, kBoolean, M::False, false, no, nullptr, nullptr, nullptr},
        {"SelItalic"_L1, kBoolean, M::False, false, no, nullptr, nullptr, nullptr},
        {"SelUnderline"_L1, kBoolean, M::False, false, no, nullptr, nullptr, nullptr},
        {"SelStrikeThru"_L1, kBoolean, M::False, false, no, nullptr, nullptr, nullptr},
        {"SelBullet"_L1, kBoolean, M::False, false, no, nullptr, nullptr, nullptr},
        {"SelColor"_L1, kColor, M::Fails, false, no, nullptr, nullptr, nullptr},
        {"SelFontName"_L1, kString, M::Fails, false, no, nullptr, nullptr, nullptr},
        {"SelFontSize"_L1, kInteger, M::Fails, false, no, nullptr, nullptr, nullptr},
        {"SelRTF"_L1, kString, M::Fails, false, no, nullptr, nullptr, nullptr},
        {"SelText"_L1, kString, M::Fails, false, no, nullptr, nullptr, nullptr},
        {"selStart"_L1, kLong, M::Fails, false, no, nullptr, nullptr, nullptr},
        {"SelLength"_L1, kLong, M::Fails, false, no, nullptr, nullptr, nullptr},
        {"Text"_L1, kString, M::Fails, false, yes("Text"_L1), nullptr, nullptr, nullptr},
        {"TextRTF"_L1, kString, M::Fails, false, no, nullptr, nullptr, nullptr},
        // Kept by the control as a whole number.
        {"IndentOffVal"_L1, kSingle, M::Fails, false, yes("IndentOffVal"_L1),
         [](const zRTB &c, const RichTextBox &) {
             // Widened from the stored integer on get; on let toInt32 narrows it, so no fraction
             // is kept.
             return QVariant::fromValue(float(c.state().IndentOffVal));
         },
         [](zRTB &c, RichTextBox &, const QVariant &v) {
             c.state().IndentOffVal = ctl::toInt32(v);
         },
         nullptr},
        {"SelTabOffVal"_L1, kSingle, M::Fails, false, yes("SelTabOffVal"_L1),
         [](const zRTB &c, const RichTextBox &) {
             // Kept as a float; after each let the ruler is redrawn, once the change has been
             // reported.
             return QVariant::fromValue(c.state().SelTabOffVal);
         },
         [](zRTB &c, RichTextBox &, const QVariant &v) { c.state().SelTabOffVal = v.toFloat(); },
         [](zRTB &c) { c.DrawRuler(); }},
        {"SelSpacing"_L1, kLong, M::Fails, false, no, spacing, setSpacing, nullptr},
        {"SelNumbering"_L1, kLong, M::Fails, false, no, numbering, setNumbering, nullptr},
        {"SelSubScript"_L1, kBoolean, M::Fails, false, no, script<ctl::CharFormat::Subscript>,
         setScript<ctl::CharFormat::Subscript>, nullptr},
        {"SelSuperScript"_L1, kBoolean, M::Fails, false, no, script<ctl::CharFormat::Superscript>,
         setScript<ctl::CharFormat::Superscript>, nullptr},
        // The service class answers for the document window.
        {"SelFontBackColor"_L1, kLong, M::Fails, false, no,
         [](const zRTB &c, const RichTextBox &box) {
             // A getter with no setter makes this row read-only to let. The color is asked for by
             // the box's window handle.
             return QVariant(const_cast<zRTB &>(c).api().GetFontBackColorEX(box.hWnd()));
         },
         nullptr, nullptr},
    };
}

const QList<Row> &rows()
{
    // Built on first call, then shared by every find, get and let.
    static const QList<Row> table = Table::build();
    return table;
}

const Row *find(QLatin1StringView name)
{
    return findRow<Row, rows>(name);
}

QVariant get(const zRTB &control, const Row &row)
{
    const QVariant raw = rawGet(control, row);
    if (ctl::isNull(raw)) {
        // SelBold, SelItalic, SelUnderline, SelStrikeThru and SelBullet read a null as False;
        // every other row raises 94.
        if (row.mixed == Mixed::False)
            return false;
        ctl::raiseError(94, QStringLiteral("Invalid use of Null"));
    }
    // For example, SelFontSize is coerced to short and BackColor to unsigned int.
    return ctl::Dispatch::coerce(raw, row.type);
}

void let(zRTB &control, const Row &row, const QVariant &value)
{
    // A row with neither function defers to the box's own property, so only a getter without a
    // setter is refused here; SelFontBackColor is the only such row.
    if (!row.set && row.get)
        ctl::raiseError(383, QStringLiteral("Property is read-only"));
    // Coerced once, so both boxes get the same value.
    const QVariant v = ctl::Dispatch::coerce(value, row.type);
    rawSet(control, row, *control.state().Rtb, v);
    // Only BulletIndent, Enabled, HideSelection and Locked are mirrored.
    if (row.mirrored)
        rawSet(control, row, *control.state().rtbtmp, v);
    if (!row.reported.isEmpty())
        control.PropertyChanged(row.reported);
    // Runs last, after the report; only SelTabOffVal has one.
    if (row.afterLet)
        row.afterLet(control);
}

QVariant boxValue(const zRTB &control, QLatin1StringView name)
{
    // Returns the raw box value with no null rule and no coercion, so it can return a null.
    return rawGet(control, rowOf(name));
}

void setBoxValue(zRTB &control, QLatin1StringView name, const QVariant &value)
{
    // Writes Rtb only, with no coercion, no rtbtmp, no report and no after-let step.
    rawSet(control, rowOf(name), *control.state().Rtb, value);
}

} // namespace zrtbforward

QVariant zRTB::forwardedGet(QLatin1StringView name) const
{
    // The name must be in the table, since find's result is used without a check.
    return zrtbforward::get(*this, *zrtbforward::find(name));
}

void zRTB::forwardedLet(QLatin1StringView name, const QVariant &value)
{
    zrtbforward::let(*this, *zrtbforward::find(name), value);
}

void zRTB::SetFontBackColor()
{
    // The service works on the box's window handle, the same handle SelFontBackColor reads by.
    api().SetFontBackColorEx(d->Rtb->hWnd());
}

qint32 zRTB::hwnd() const
{
    // The handle is the document box's, not the control's own window.
    return d->Rtb->hWnd();
}

void zRTB::SetFocus()
{
    d->Rtb->SetFocus();
}
