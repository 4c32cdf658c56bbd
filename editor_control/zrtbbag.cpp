#include "zrtbbag.h"

#include <QFont>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "picturebox.h"
#include "twipsgeometry.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace zrtbbag {

namespace {

using namespace Qt::Literals::StringLiterals;

zRTBState &st(zRTB &c)
{
    return c.state();
}
const zRTBState &st(const zRTB &c)
{
    return c.state();
}

QVariant int16(std::int16_t v)
{
    return QVariant::fromValue<short>(v);
}
QVariant int32(std::int32_t v)
{
    return QVariant::fromValue<int>(v);
}
QVariant single(double v)
{
    return QVariant::fromValue<float>(float(v));
}
QVariant color(std::uint32_t ole)
{
    return int32(std::int32_t(ole));
}
std::uint32_t toColor(const QVariant &v)
{
    return std::uint32_t(v.toInt());
}

QList<Entry> buildEntries()
{
    using R = ReadAs;
    const double defaultRulerHeight = 15 * ctl::twipsPerPixelY();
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
        {"RulerRightOffset"_L1, R::Int32, 0, 30, 0,
         [](zRTB &c, const QVariant &v) { st(c).RulerRightOffset = v.toInt(); },
         [](const zRTB &c) { return int32(st(c).RulerRightOffset); }},
        {"RulerLeftOffset"_L1, R::Int32, 0, 31, 0,
         [](zRTB &c, const QVariant &v) {
             st(c).RulerLeftOffset = v.toInt();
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
             st(c).IndentOffVal = i < 100 ? 284 : i;
         },
         [](const zRTB &c) { return int32(st(c).IndentOffVal); }},
        {"SelTabOffVal"_L1, R::Single, 284, 33, 284,
         [](zRTB &c, const QVariant &v) {
             const float f = v.toFloat();
             st(c).SelTabOffVal = f < 100 ? 284.0f : f;
         },
         [](const zRTB &c) { return single(st(c).SelTabOffVal); }},
    };
}

} // namespace

const QList<Entry> &entries()
{
    static const QList<Entry> table = buildEntries();
    return table;
}

const QList<const Entry *> &writeOrder()
{
    static const QList<const Entry *> order = [] {
        QList<const Entry *> out;
        for (const Entry &e : entries())
            out << &e;
        std::stable_sort(out.begin(), out.end(), [](const Entry *a, const Entry *b) {
            return a->writePosition < b->writePosition;
        });
        return out;
    }();
    return order;
}

QVariant convert(const Entry &entry, const QVariant &stored)
{
    // An absent entry read without a default is empty, which converts to False, 0 or "".
    const bool empty = ctl::isMissing(stored);
    switch (entry.readAs) {
    case ReadAs::Boolean:
        return empty ? false : ctl::toBool(stored);
    case ReadAs::String:
        return ctl::toText(stored);
    case ReadAs::Int16:
        return int16(empty ? 0 : ctl::toInt16(stored));
    case ReadAs::Int32:
        return int32(empty ? 0 : ctl::toInt32(stored));
    case ReadAs::Single: {
        const double v = empty ? 0 : ctl::toDouble(stored);
        if (std::abs(v) > double(FLT_MAX))
            ctl::raiseError(6);
        return single(v);
    }
    case ReadAs::AsStored:
        return stored;
    case ReadAs::Font:
        if (stored.typeId() == QMetaType::QFont)
            return stored;
        ctl::raiseError(13);
    }
    return stored;
}

} // namespace zrtbbag
