#include "boxpageformatter.h"

#include "richtext/box/richtextbox.h"
#include "richtext/boxpositions.h"

namespace ctl {

BoxPageFormatter::BoxPageFormatter(RichTextBox *box)
    : QObject(box), m_box(box), m_formatter(box->document())
{}

BoxPageFormatter *BoxPageFormatter::of(RichTextBox *box)
{
    if (auto *formatter = box->findChild<BoxPageFormatter *>(QString(), Qt::FindDirectChildrenOnly))
        return formatter;
    return new BoxPageFormatter(box);
}

qint32 BoxPageFormatter::formatRange(bool render, const FormatRange *range)
{
    if (!range) {
        m_formatter.releaseCache();
        return 0;
    }
    const QTextDocument *document = m_box->document();
    FormatRange request = *range;
    request.ChrRg.firstChar = BoxPositions::toDocument(document, range->ChrRg.firstChar);
    if (range->ChrRg.lastChar >= 0)
        request.ChrRg.lastChar = BoxPositions::toDocument(document, range->ChrRg.lastChar);
    return BoxPositions::toBox(document, m_formatter.formatRange(request, render));
}

} // namespace ctl
