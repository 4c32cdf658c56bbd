/*
 * Adapts page formatting of a rich text box to the box's character positions. Each request is
 * converted to document positions, handed to the PageFormatter, and the result is converted back.
 * The formatter is a QObject child of its box, found or made by of(). Holds count the users of the
 * layout; a release that arrives while the layout is held sets m_released, and the last hold's
 * drop carries it out.
 */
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
        if (m_holds > 0)
            m_released = true;
        else
            m_formatter.releaseCache();
        return 0;
    }
    // A new request cancels a pending release, so the layout built now outlives the end of the
    // holds.
    m_released = false;
    const QTextDocument *document = m_box->document();
    FormatRange request = *range;
    request.ChrRg.firstChar = BoxPositions::toDocument(document, range->ChrRg.firstChar);
    // lastChar -1 means the end of the text and is passed on unconverted.
    if (range->ChrRg.lastChar >= 0)
        request.ChrRg.lastChar = BoxPositions::toDocument(document, range->ChrRg.lastChar);
    return BoxPositions::toBox(document, m_formatter.formatRange(request, render));
}

BoxPageFormatter::Hold::Hold(BoxPageFormatter *formatter) : m_formatter(formatter)
{
    if (m_formatter)
        ++m_formatter->m_holds;
}

BoxPageFormatter::Hold::~Hold()
{
    drop();
}

BoxPageFormatter::Hold::Hold(Hold &&other) noexcept : m_formatter(other.m_formatter)
{
    other.m_formatter = nullptr;
}

BoxPageFormatter::Hold &BoxPageFormatter::Hold::operator=(Hold &&other) noexcept
{
    if (this != &other) {
        drop();
        m_formatter = other.m_formatter;
        other.m_formatter = nullptr;
    }
    return *this;
}

void BoxPageFormatter::Hold::drop()
{
    BoxPageFormatter *formatter = m_formatter;
    m_formatter = nullptr;
    // Frees the layout only when the last hold goes and a release came; the flag is cleared first.
    if (!formatter || --formatter->m_holds > 0 || !formatter->m_released)
        return;
    formatter->m_released = false;
    formatter->m_formatter.releaseCache();
}

} // namespace ctl
