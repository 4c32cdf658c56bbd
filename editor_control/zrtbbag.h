#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QVariant>

class zRTB;

// The editor's entries in the host's property bag, in reading order. One table drives
// reading, writing and the defaults of both.
namespace zrtbbag {

// A default that is the container's ambient font at the time of reading or writing.
struct AmbientFont {
    bool operator==(const AmbientFont &) const { return true; }
};

// How a stored value is converted before it is applied.
enum class ReadAs { Boolean, String, Int16, Int32, Single, AsStored, Font };

struct Entry {
    QLatin1StringView key;
    ReadAs readAs;
    QVariant readDefault; // an invalid variant: read with no default (an absent entry is empty)
    int writePosition;    // 1-based place in the order of writing
    QVariant writeDefault;
    void (*apply)(zRTB &control, const QVariant &value); // the converted value
    QVariant (*value)(const zRTB &control);              // what is written
};

const QList<Entry> &entries();
// Builds the table; its entries reach the control's private members.
struct Table {
    static QList<Entry> build();
};
// The entries in the order of writing.
const QList<const Entry *> &writeOrder();

// The stored value (or the read default) converted as the entry reads it. An absent entry
// with no default is empty: False, 0 or the empty string. Errors 6 and 13 for a value that
// does not convert.
QVariant convert(const Entry &entry, const QVariant &stored);
// A default as it stands for `control` (the ambient font is its container's).
QVariant resolve(const QVariant &defaultValue, const zRTB &control);

} // namespace zrtbbag

Q_DECLARE_METATYPE(zrtbbag::AmbientFont)
