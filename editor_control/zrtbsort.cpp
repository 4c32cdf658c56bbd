/*
 * Sorts the document box's paragraphs by their text while keeping each one's formats, lists and
 * formatted runs. Sort freezes painting and copies every paragraph into a Paragraph. It gets an
 * order of indices from sortedOrder and reverses it when descending. rewrite then rebuilds the
 * whole document from the copies in that order.
 */
#include <QCollator>
#include <QCollatorSortKey>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <optional>
#include <vector>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "richtext/box/richtextbox.h"
#include "selectionorder.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// One paragraph as it is put back: its formats and its runs of characters.
struct Paragraph {
    QString text;
    QTextBlockFormat blockFormat;
    QTextCharFormat charFormat;
    std::optional<QTextListFormat> list;
    // Each fragment's text is kept with its character format, so mixed formatting inside a
    // paragraph comes back.
    std::vector<std::pair<QString, QTextCharFormat>> runs;
};

std::vector<Paragraph> paragraphsOf(const QTextDocument *doc)
{
    std::vector<Paragraph> out;
    out.reserve(std::size_t(doc->blockCount()));
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        Paragraph p;
        p.text = b.text();
        p.blockFormat = b.blockFormat();
        // Clearing the index stops the format from pointing at the old list object. List
        // membership travels in list instead, and rewrite builds new lists from it.
        p.blockFormat.setObjectIndex(-1);
        p.charFormat = b.charFormat();
        if (const QTextList *list = b.textList())
            p.list = list->format();
        for (auto it = b.begin(); !it.atEnd(); ++it)
            p.runs.emplace_back(it.fragment().text(), it.fragment().charFormat());
        out.push_back(std::move(p));
    }
    return out;
}

// Replaces the document by the paragraphs in `order`, as one undo step. Neighbours of one list
// format stay one list.
void rewrite(QTextDocument *doc, const std::vector<Paragraph> &paragraphs,
             const std::vector<int> &order)
{
    QTextCursor c(doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    // After removal one empty block remains, and it may still belong to a list. Taking it out
    // keeps the first paragraph from inheriting that list.
    if (QTextList *list = c.currentList())
        list->remove(c.block());
    QTextList *list = nullptr;
    for (std::size_t j = 0; j < order.size(); ++j) {
        const Paragraph &p = paragraphs[std::size_t(order[j])];
        // The first paragraph reuses the block left by the removal, so no extra empty paragraph is
        // added.
        if (j == 0) {
            c.setBlockFormat(p.blockFormat);
            c.setBlockCharFormat(p.charFormat);
        } else {
            c.insertBlock(p.blockFormat, p.charFormat);
        }
        // A paragraph with no list ends the current list. One with an equal list format joins it,
        // and any other starts a new list.
        if (!p.list)
            list = nullptr;
        else if (list && list->format() == *p.list)
            list->add(c.block());
        else
            list = c.createList(*p.list);
        for (const auto &[text, format] : p.runs)
            c.insertText(text, format);
    }
    c.endEditBlock();
}

// The sorted order of the paragraphs' texts: by character code, or as text of the user's
// locale ignoring case.
std::vector<int> sortedOrder(const std::vector<Paragraph> &paragraphs, bool asText)
{
    const int n = int(paragraphs.size());
    // Case-sensitive order compares UTF-16 code units, so B (66) comes before a (97) and b (98).
    if (!asText)
        return selectionSortOrder(n, [&](int a, int b) {
            return QString::compare(paragraphs[std::size_t(a)].text,
                                    paragraphs[std::size_t(b)].text, Qt::CaseSensitive) < 0;
        });
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(n));
    // Folded first: the C locale's keys would otherwise keep the case apart.
    for (const Paragraph &p : paragraphs)
        keys.push_back(collator.sortKey(p.text.toCaseFolded()));
    return selectionSortOrder(
        n, [&](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
}

} // namespace

void zRTB::FreezeRtb()
{
    d->Rtb->setUpdatesEnabled(false);
    d->Rtb->setHideSelection(true);
}

void zRTB::UnfreezeRtb()
{
    d->Rtb->setUpdatesEnabled(true);
    d->Rtb->setHideSelection(false);
}

void zRTB::Sort(const QVariant &sSort, const QVariant &vCase)
{
    FreezeRtb();
    // Painting resumes on every way out, an error's included.
    struct Unfreeze {
        zRTB *control;
        ~Unfreeze() { control->UnfreezeRtb(); }
    } unfreeze{this};

    const bool descending = !ctl::isMissing(sSort) && ctl::toInt32(sSort) != sAscending;
    // A missing case argument means case-insensitive. Any other value besides the two modes raises
    // error 5 after painting was frozen, and the Unfreeze guard undoes that freeze.
    const std::int32_t mode = ctl::isMissing(vCase) ? sCaseInSensitive : ctl::toInt32(vCase);
    if (mode != sCaseSensitive && mode != sCaseInSensitive)
        ctl::raiseError(5);

    QTextDocument *doc = d->Rtb->document();
    const std::vector<Paragraph> paragraphs = paragraphsOf(doc);
    std::vector<int> order = sortedOrder(paragraphs, mode == sCaseInSensitive);
    // Reversing the ascending order also reverses the order of paragraphs that compare equal.
    if (descending)
        std::reverse(order.begin(), order.end());
    rewrite(doc, paragraphs, order);
}
