/*
 * Defines the control's persisted settings as a table of entries, converts stored values to each
 * entry's type, and gives the order in which entries are written. Each entry pairs a name and a
 * read kind with two defaults, a write position, and a setter and getter. The setters and getters
 * reach the control's dialog state, its ruler, or the document box through the forwarded
 * accessors. entries() builds the table once; writeOrder() sorts pointers into that same table by
 * write position. resolve() turns the font marker default into the control's ambient font, and
 * convert() coerces a stored value according to the entry's read kind.
 */
#include "zrtbbag.h"

#include <QFont>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "richtext/fontobject.h"
#include "twipsgeometry.h"
#include "zrtb.h"
#include "zrtbforward.h"
#include "zrtbstate.h"

namespace zrtbbag {

namespace {

using namespace Qt::Literals::StringLiterals;

// Shorthand for the control's state; the const overload serves the getters, which receive a const
// control.
zRTBState &st(zRTB &c)
{
    return c.state();
}
const zRTBState &st(const zRTB &c)
{
    return c.state();
}

// Wraps the value in a QVariant whose type is exactly short, so readers of the getter see a 16-bit
// type rather than int.
QVariant int16(std::int16_t v)
{
    return QVariant::fromValue<short>(v);
}
QVariant int32(std::int32_t v)
{
    return QVariant::fromValue<int>(v);
}
// Narrows to float, so a getter returns a single-precision value even when the state or box holds
// a double.
QVariant single(double v)
{
    return QVariant::fromValue<float>(float(v));
}
// Keeps an OLE colour as a signed 32-bit int, so system colours become negative; for example
// 0x80000005 is stored as -2147483643, and toColor casts it back to 0x80000005.
QVariant color(std::uint32_t ole)
{
    return int32(std::int32_t(ole));
}
std::uint32_t toColor(const QVariant &v)
{
    return std::uint32_t(v.toInt());
}
// An absent entry read without a default is empty, whose number is 0.
QVariant emptyAsZero(const QVariant &v)
{
    return ctl::isMissing(v) ? QVariant(0) : v;
}
// The document box's values through the accessors of the control's forwarded members.
QVariant fromBox(const zRTB &c, QLatin1StringView name)
{
    return zrtbforward::boxValue(c, name);
}
void toBox(zRTB &c, QLatin1StringView name, const QVariant &v)
{
    zrtbforward::setBoxValue(c, name, v);
}

} // namespace

QList<Entry> Table::build()
{
    using R = ReadAs;
    // Converts 15 pixels to twips; at 15 twips per pixel this gives 225, the same number as the
    // read default of the second RulerHeight entry.
    const double defaultRulerHeight = 15 * ctl::twipsPerPixelY();
    // Holds only an AmbientFont marker; resolve() replaces it with the control's ambient font when
    // a default is needed.
    const QVariant ambientFont = QVariant::fromValue(AmbientFont());
    // Table order differs from write order: the ruler entries carry positions 30, 31, 26, 27, 29,
    // 25 and 28 in table order, so writeOrder() moves RulerBackColor (25) ahead of RulerForeColor
    // (26).
    return {
        {"CancelErreur"_L1, R::Boolean, 0, 1, 0,
         [](zRTB &c, const QVariant &v) { st(c).dialog.CancelErreur = v.toBool(); },
         [](const zRTB &c) { return QVariant(st(c).dialog.CancelErreur); }},
        // The stored name is also the document's file name, as shown in the preview.
        {"DefaultFileName"_L1, R::String, QString(), 2, QString(),
         [](zRTB &c, const QVariant &v) {
             st(c).dialog.DefaultFileName = v.toString();
             st(c).docParam.DocFileName = v.toString();
         },
         [](const zRTB &c) { return QVariant(st(c).dialog.DefaultFileName); }},
        {"DialogTitle"_L1, R::String, QString(), 3, QString(),
         [](zRTB &c, const QVariant &v) { st(c).dialog.DialogTitle = v.toString(); },
         [](const zRTB &c) { return QVariant(st(c).dialog.DialogTitle); }},
        {"InitialDir"_L1, R::String, QString(), 4, QString(),
         [](zRTB &c, const QVariant &v) { st(c).dialog.InitialDir = v.toString(); },
         [](const zRTB &c) { return QVariant(st(c).dialog.InitialDir); }},
        {"Filter"_L1, R::String, QString(), 5, QString(),
         [](zRTB &c, const QVariant &v) { st(c).dialog.FILTER = v.toString(); },
         [](const zRTB &c) { return QVariant(st(c).dialog.FILTER); }},
        {"FilterIndex"_L1, R::Int16, 1, 6, 1,
         [](zRTB &c, const QVariant &v) { st(c).dialog.FilterIndex = v.value<short>(); },
         [](const zRTB &c) { return int16(st(c).dialog.FilterIndex); }},
        {"MultiSelect"_L1, R::Boolean, 0, 7, 0,
         [](zRTB &c, const QVariant &v) { st(c).dialog.MultiSelect = v.toBool(); },
         [](const zRTB &c) { return QVariant(st(c).dialog.MultiSelect); }},
        {"RulerHeight"_L1, R::Single, 270, 8, 270,
         [](zRTB &c, const QVariant &v) { twips::setHeight(st(c).Ruler, v.toDouble()); },
         [](const zRTB &c) { return single(twips::height(st(c).Ruler)); }},
        {"AutoVerbMenu"_L1, R::Boolean, false, 9, false,
         [](zRTB &c, const QVariant &v) { toBox(c, "AutoVerbMenu"_L1, v.toBool()); },
         [](const zRTB &c) { return fromBox(c, "AutoVerbMenu"_L1); }},
        {"BackColor"_L1, R::Int32, color(0x80000005), 10, color(0x80000005),
         [](zRTB &c, const QVariant &v) { toBox(c, "BackColor"_L1, toColor(v)); },
         [](const zRTB &c) { return color(toColor(fromBox(c, "BackColor"_L1))); }},
        {"SelIndent"_L1, R::AsStored, 0, 11, 0,
         [](zRTB &c, const QVariant &v) { toBox(c, "SelIndent"_L1, v); },
         [](const zRTB &c) { return fromBox(c, "SelIndent"_L1); }},
        {"SelHangingIndent"_L1, R::AsStored, 0, 12, 0,
         [](zRTB &c, const QVariant &v) { toBox(c, "SelHangingIndent"_L1, v); },
         [](const zRTB &c) { return fromBox(c, "SelHangingIndent"_L1); }},
        {"SelRightIndent"_L1, R::AsStored, 0, 13, 0,
         [](zRTB &c, const QVariant &v) { toBox(c, "SelRightIndent"_L1, v); },
         [](const zRTB &c) { return fromBox(c, "SelRightIndent"_L1); }},
        {"RightMargin"_L1, R::Single, QVariant(), 14, 0,
         [](zRTB &c, const QVariant &v) { toBox(c, "RightMargin"_L1, v.toFloat()); },
         [](const zRTB &c) { return single(fromBox(c, "RightMargin"_L1).toDouble()); }},
        {"SelAlignment"_L1, R::AsStored, QVariant(), 15, 0,
         [](zRTB &c, const QVariant &v) { toBox(c, "SelAlignment"_L1, emptyAsZero(v)); },
         [](const zRTB &c) { return fromBox(c, "SelAlignment"_L1); }},
        {"BulletIndent"_L1, R::Single, 0, 16, 0,
         [](zRTB &c, const QVariant &v) { toBox(c, "BulletIndent"_L1, v.toFloat()); },
         [](const zRTB &c) { return single(fromBox(c, "BulletIndent"_L1).toDouble()); }},
        {"Border"_L1, R::Int32, 0, 17, 0,
         [](zRTB &c, const QVariant &v) { st(c).Rtb->setBorderStyle(ctl::toInt16(v)); },
         [](const zRTB &c) { return int16(st(c).Rtb->BorderStyle()); }},
        {"Enabled"_L1, R::Boolean, true, 18, true,
         [](zRTB &c, const QVariant &v) { toBox(c, "Enabled"_L1, v.toBool()); },
         [](const zRTB &c) { return fromBox(c, "Enabled"_L1); }},
        {"FileName"_L1, R::String, QString(), 19, QString(),
         [](zRTB &c, const QVariant &v) { toBox(c, "FileName"_L1, v.toString()); },
         [](const zRTB &c) { return fromBox(c, "FileName"_L1); }},
        {"Font"_L1, R::Font, ambientFont, 20, ambientFont,
         [](zRTB &c, const QVariant &v) { st(c).Rtb->Font()->setFont(v.value<QFont>()); },
         [](const zRTB &c) { return QVariant::fromValue(st(c).Rtb->Font()->font()); }},
        {"HideSelection"_L1, R::Boolean, true, 21, true,
         [](zRTB &c, const QVariant &v) { toBox(c, "HideSelection"_L1, v.toBool()); },
         [](const zRTB &c) { return fromBox(c, "HideSelection"_L1); }},
        {"Locked"_L1, R::Boolean, false, 22, false,
         [](zRTB &c, const QVariant &v) { toBox(c, "Locked"_L1, v.toBool()); },
         [](const zRTB &c) { return fromBox(c, "Locked"_L1); }},
        {"Text"_L1, R::String, QString(), 23, QString(),
         [](zRTB &c, const QVariant &v) { toBox(c, "Text"_L1, v.toString()); },
         [](const zRTB &c) { return fromBox(c, "Text"_L1); }},
        // A loaded mode is applied even when it is the kept one: a saved NoWrap must unwrap
        // the box, which is created wrapping at the window.
        {"ViewMode"_L1, R::Int32, 0, 24, 0,
         [](zRTB &c, const QVariant &v) { c.applyViewMode(v.toInt(), true); },
         [](const zRTB &c) { return int32(c.ViewMode()); }},
        {"RulerRightOffset"_L1, R::Int32, 0, 30, 0,
         [](zRTB &c, const QVariant &v) { st(c).RulerRightOffset = v.toInt(); },
         [](const zRTB &c) { return int32(st(c).RulerRightOffset); }},
        {"RulerLeftOffset"_L1, R::Int32, 0, 31, 0,
         [](zRTB &c, const QVariant &v) {
             // The offset is assigned inside keepMarkersOverText, so the change runs through that
             // call rather than as a bare assignment; the ruler is then cleared with Cls.
             c.keepMarkersOverText([&c, &v] { st(c).RulerLeftOffset = v.toInt(); });
             st(c).Ruler->Cls();
         },
         [](const zRTB &c) { return int32(st(c).RulerLeftOffset); }},
        {"RulerForeColor"_L1, R::Int32, color(0x80000012), 26, color(0x80000012),
         [](zRTB &c, const QVariant &v) { st(c).Ruler->setForeColor(toColor(v)); },
         [](const zRTB &c) { return color(st(c).Ruler->foreColor()); }},
        {"RulerAppearance"_L1, R::Int16, 0, 27, 0,
         [](zRTB &c, const QVariant &v) { st(c).Ruler->setAppearance(v.value<short>()); },
         [](const zRTB &c) { return int16(st(c).Ruler->appearance()); }},
        {"RulerBorderStyle"_L1, R::Int16, 1, 29, 1,
         [](zRTB &c, const QVariant &v) { st(c).Ruler->setBorderStyle(v.value<short>()); },
         [](const zRTB &c) { return int16(st(c).Ruler->borderStyle()); }},
        {"RulerBackColor"_L1, R::Int32, color(0x80000013), 25, color(0x80000013),
         [](zRTB &c, const QVariant &v) { st(c).Ruler->setBackColor(toColor(v)); },
         [](const zRTB &c) { return color(st(c).Ruler->backColor()); }},
        // Read a second time: the height that stays is this one.
        {"RulerHeight"_L1, R::Single, 225, 28, single(defaultRulerHeight),
         [](zRTB &c, const QVariant &v) { twips::setHeight(st(c).Ruler, v.toDouble()); },
         [](const zRTB &c) { return single(twips::height(st(c).Ruler)); }},
        {"IndentOffVal"_L1, R::Int32, 284, 32, 284,
         [](zRTB &c, const QVariant &v) {
             const int i = v.toInt();
             // Values under 100 fall back to 284; for example, an empty entry converts to 0 and
             // becomes 284, while 150 is kept.
             st(c).IndentOffVal = i < 100 ? 284 : i;
         },
         [](const zRTB &c) { return int32(st(c).IndentOffVal); }},
        {"SelTabOffVal"_L1, R::Single, 284, 33, 284,
         [](zRTB &c, const QVariant &v) {
             const float f = v.toFloat();
             // Uses the same floor as IndentOffVal, in float: 99.5 becomes 284.0, while 100 is
             // kept.
             st(c).SelTabOffVal = f < 100 ? 284.0f : f;
         },
         [](const zRTB &c) { return single(st(c).SelTabOffVal); }},
    };
}

const QList<Entry> &entries()
{
    // A function-local static is built once, on first call, and lives for the rest of the program,
    // so the entry addresses taken by writeOrder() stay valid.
    static const QList<Entry> table = Table::build();
    return table;
}

const QList<const Entry *> &writeOrder()
{
    // Built once from pointers into the static table rather than copies, so the entries it returns
    // are the same objects that entries() returns.
    static const QList<const Entry *> order = [] {
        QList<const Entry *> out;
        for (const Entry &e : entries())
            out << &e;
        // The stable sort keeps table order for any equal positions; the two RulerHeight entries
        // have distinct positions, 8 and 28, so the later one is written at 28.
        std::stable_sort(out.begin(), out.end(), [](const Entry *a, const Entry *b) {
            return a->writePosition < b->writePosition;
        });
        return out;
    }();
    return order;
}

QVariant resolve(const QVariant &defaultValue, const zRTB &control)
{
    // Only the AmbientFont marker type is swapped, and it is swapped for the control's font at the
    // moment of the call; any other default is returned unchanged.
    if (defaultValue.metaType() == QMetaType::fromType<AmbientFont>())
        return QVariant::fromValue(control.ambientFont());
    return defaultValue;
}

QVariant convert(const Entry &entry, const QVariant &stored)
{
    // An absent entry read without a default is empty, which converts to False, 0 or "".
    const bool empty = ctl::isMissing(stored);
    // Each case builds the exact QVariant type that the entry's getter produces, so a value that
    // is read back and then written again keeps one type.
    switch (entry.readAs) {
    case ReadAs::Boolean:
        // A missing value is false, not whatever ctl::toBool would make of an empty variant.
        return empty ? false : ctl::toBool(stored);
    case ReadAs::String:
        // Unlike the numeric cases, there is no separate empty branch here: the stored value,
        // missing or not, goes straight to ctl::toText.
        return ctl::toText(stored);
    case ReadAs::Int16:
        return int16(empty ? 0 : ctl::toInt16(stored));
    case ReadAs::Int32:
        return int32(empty ? 0 : ctl::toInt32(stored));
    case ReadAs::Single: {
        // A double outside float range cannot become a single: 1e39, infinity or NaN raises error
        // 6 instead of being narrowed.
        const double v = empty ? 0 : ctl::toDouble(stored);
        if (!std::isfinite(v) || std::abs(v) > double(FLT_MAX))
            ctl::raiseError(6);
        return single(v);
    }
    case ReadAs::AsStored:
        // AsStored values pass through untouched; the box setters receive the raw variant, and
        // SelAlignment maps a missing value to 0 itself.
        return stored;
    case ReadAs::Font:
        // Only a value already of QFont type is accepted; any other stored type, including a
        // missing one, raises error 13.
        if (stored.typeId() == QMetaType::QFont)
            return stored;
        ctl::raiseError(13);
    }
    return stored;
}

} // namespace zrtbbag
