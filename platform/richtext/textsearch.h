#pragma once

#include <QString>
#include <QStringView>

namespace ctl {

// Searching and spanning in the box's text (paragraph breaks as CR LF).
class TextSearch {
public:
    // The index of the first match of `what` that lies within [from, to), or -1.
    static int find(QStringView text, const QString &what, int from, int to, bool wholeWord,
                    bool matchCase);
    // From `position`, the first position (forward) or the last (backward) reached by moving
    // over characters that are in `set` (or not in it, with `negate`).
    static int span(QStringView text, int position, QStringView set, bool forward, bool negate);
};

} // namespace ctl
