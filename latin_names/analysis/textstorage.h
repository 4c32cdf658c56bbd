#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>

// The word array and the table are rewritten for every name: their texts keep their storage
// from one name to the next instead of giving it back and asking for new.
namespace latin {

// Empties a text, keeping its storage unless another text shares it.
inline void emptyText(QString &s)
{
    if (s.isDetached())
        s.resize(0);
    else
        s.clear();
}

// Sets a text, in its own storage when that is large enough.
inline void setText(QString &s, QStringView text)
{
    if (s.isDetached() && s.capacity() >= text.size()) {
        s.resize(text.size());
        std::copy(text.begin(), text.end(), s.begin());
    } else {
        s = text.toString();
    }
}

} // namespace latin
