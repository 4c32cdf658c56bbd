#include "casechange.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool isBlank(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\r':
    case u'\n':
    case 0x2028: // line break inside a paragraph
    case 0x2029: // paragraph break
        return true;
    default:
        return false;
    }
}

} // namespace

QString changedCase(const QString &text, CaseChange change, bool followsBlank)
{
    QString out = text;
    bool afterBlank = followsBlank;
    for (QChar &c : out) {
        const bool upper =
            change == CaseChange::Upper || (change == CaseChange::Title && afterBlank);
        afterBlank = isBlank(c);
        // QChar maps one code unit to one, so the length never changes.
        c = upper ? c.toUpper() : c.toLower();
    }
    return out;
}

bool changeCase(QTextDocument *document, int start, int end, CaseChange change)
{
    struct Run {
        int from;
        int to;
        QString text;
        QTextCharFormat format;
    };
    // The runs to change are gathered first: the document's fragments move while it changes.
    QList<Run> runs;
    // A title starts at the selection, whatever stands before it.
    bool followsBlank = true;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from >= to)
                continue;
            const QString text = fragment.text().mid(from - fragment.position(), to - from);
            QString result = changedCase(text, change, followsBlank);
            followsBlank = isBlank(text.back());
            if (result != text)
                runs.append({from, to, std::move(result), fragment.charFormat()});
        }
        // The paragraph break between two blocks is a blank.
        followsBlank = true;
    }
    if (runs.isEmpty())
        return false;
    // Each run has the length it had, so the positions gathered stay true.
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (const Run &run : runs) {
        edit.setPosition(run.from);
        edit.setPosition(run.to, QTextCursor::KeepAnchor);
        edit.insertText(run.text, run.format);
    }
    edit.endEditBlock();
    return true;
}
