#include "replaceall.h"

#include <QTextCursor>
#include <QTextDocument>

#include "richtext/box/richtextbox.h"
#include "richtext/boxpositions.h"
#include "richtext/textsearch.h"

QList<int> occurrencesToReplace(QStringView text, const QString &what, int from, int skip,
                                bool matchCase)
{
    QList<int> starts;
    if (what.isEmpty())
        return starts;
    const int end = int(text.size());
    int position = from;
    // The text before the resume point never takes part in a later search, and what was
    // inserted lies wholly before it: searching the text as it was gives the same occurrences.
    while (position <= end) {
        const int at = ctl::TextSearch::find(text, what, position, end, false, matchCase);
        if (at < 0)
            break;
        starts << at;
        position = at + int(what.size()) + skip;
    }
    return starts;
}

void replaceOccurrences(ctl::RichTextBox *box, const QList<int> &starts, int length,
                        const QString &replacement)
{
    if (starts.isEmpty())
        return;
    QTextDocument *document = box->document();
    const QString inserted = ctl::BoxPositions::fromBoxText(replacement);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // From the last, so that the positions of the earlier ones stay as they were.
    for (auto it = starts.crbegin(); it != starts.crend(); ++it) {
        cursor.setPosition(ctl::BoxPositions::toDocument(document, *it));
        cursor.setPosition(ctl::BoxPositions::toDocument(document, *it + length),
                           QTextCursor::KeepAnchor);
        cursor.insertText(inserted);
    }
    cursor.endEditBlock();
    // Each earlier replacement moved the last one by the difference of the lengths.
    const int shift = (int(replacement.size()) - length) * int(starts.size() - 1);
    box->setSelStart(starts.last() + shift + int(replacement.size()));
}

void RA(ctl::RichTextBox *box, const QString &StrOrg, const QString &StrDst, std::int32_t *count)
{
    box->SetFocus();
    const QList<int> starts = occurrencesToReplace(box->Text(), StrOrg, 0, 1, false);
    replaceOccurrences(box, starts, int(StrOrg.size()), StrDst);
    if (count)
        *count = std::int32_t(starts.size());
}
