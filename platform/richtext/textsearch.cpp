/*
 * Plain-text search and character-set spanning over a string view. Both functions clamp their
 * positions into the text before using them.
 */
#include "richtext/textsearch.h"

#include <algorithm>

namespace ctl {

namespace {

bool isWordCharacter(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'_';
}

} // namespace

int TextSearch::find(QStringView text, const QString &what, int from, int to, bool wholeWord,
                     bool matchCase)
{
    const int size = int(text.size());
    from = std::clamp(from, 0, size);
    // `to` is clamped to at least `from`, so the range is never inverted.
    to = std::clamp(to, from, size);
    if (what.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The search runs on text cut at `to`, so a match must end by `to`.
    const QStringView range = text.first(to);
    for (qsizetype at = range.indexOf(what, from, cs); at >= 0;
         at = range.indexOf(what, at + 1, cs)) {
        const qsizetype end = at + what.size();
        // Neighbours are read from the whole text, so a word character just beyond `to` still
        // rejects a match.
        if (wholeWord && ((at > 0 && isWordCharacter(text.at(at - 1))) ||
                          (end < size && isWordCharacter(text.at(end)))))
            continue;
        return int(at);
    }
    return -1;
}

int TextSearch::span(QStringView text, int position, QStringView set, bool forward, bool negate)
{
    const int size = int(text.size());
    position = std::clamp(position, 0, size);
    // A character is taken when its membership in `set` differs from `negate`.
    const auto takes = [&](QChar ch) { return set.contains(ch) != negate; };
    if (forward) {
        while (position < size && takes(text.at(position)))
            ++position;
    } else {
        while (position > 0 && takes(text.at(position - 1)))
            --position;
    }
    return position;
}

} // namespace ctl
