#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QMetaType>
#include <QVariant>

class zRTB;
namespace ctl {
class RichTextBox;
}

// The control's members that hand their value to the document box (or keep it themselves),
// one row each: how a value crosses, what a mixed selection gives, whether the hidden mirror
// box takes the value too, and the name reported to the container. One table drives every get
// and let of the family; the property bag (zrtbbag.cpp) reaches the box through the same
// accessors.
namespace zrtbforward {

// What a get gives when the box answers Null for a mixed selection.
enum class Mixed {
    Fails, // error 94, as converting Null to the member's type does
    False, // the selection's Boolean formats
};

struct Row {
    QLatin1StringView name; // the published name
    QMetaType type;         // the member's type: a let's value is converted to it, a get's too
    Mixed mixed;
    bool mirrored;              // the let writes the hidden mirror box after the document box
    QLatin1StringView reported; // the name reported as changed; empty: nothing reported
    // The value as the box (or the control) holds it, and its writing; `box` is the document
    // box or, for a mirrored let, the mirror box.
    QVariant (*get)(const zRTB &control, const ctl::RichTextBox &box);
    void (*set)(zRTB &control, ctl::RichTextBox &box, const QVariant &value); // null: read-only
    void (*afterLet)(zRTB &control); // runs after the report, or null
};

const QList<Row> &rows();
// The row of a published name (matched as written); null when there is none.
const Row *find(QLatin1StringView name);

// Builds the table; its rows reach the control's private members.
struct Table {
    static QList<Row> build();
};

// The member's get and let as the host sees them.
QVariant get(const zRTB &control, const Row &row);
void let(zRTB &control, const Row &row, const QVariant &value);

// The raw accessors, without conversion, report or mirror: what the property bag uses.
QVariant boxValue(const zRTB &control, QLatin1StringView name);
void setBoxValue(zRTB &control, QLatin1StringView name, const QVariant &value);

} // namespace zrtbforward
