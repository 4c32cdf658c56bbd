#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace ctl {
class RichTextBox;
}

// Replacing every occurrence of a text in the note at once. The occurrences are found on one
// copy of the note's text, then replaced in the box from the last to the first, in one undo step,
// so a long note costs one pass however many occurrences it holds.

// The starts (box positions) of the occurrences that a search-and-replace run meets, from `from`:
// after each replacement the search resumes `skip` characters past the end of the inserted text
// (0: right after it). Case is ignored unless `matchCase`. Positions are in the text as it was.
QList<int> occurrencesToReplace(QStringView text, const QString &what, int from, int skip,
                                bool matchCase);

// Replaces the occurrences (starts in the box's text as it is now, each `length` characters
// long) by `replacement`, in one step the user undoes at once. The caret ends after the last
// replacement.
void replaceOccurrences(ctl::RichTextBox *box, const QList<int> &starts, int length,
                        const QString &replacement);

// Replaces every `StrOrg` in the note by `StrDst`, case ignored, each search resuming one
// character past the inserted text; the number of replacements in `count`. An empty `StrOrg`
// replaces nothing.
void RA(ctl::RichTextBox *box, const QString &StrOrg, const QString &StrDst,
        std::int32_t *count = nullptr);
