#include "pagelayout.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>

#include "core/conversions.h"
#include "richtext/listmarkers.h"

namespace ctl {

namespace {

// Lengths in the formats are screen pixels. Laid out on another device, Qt scales vertical
// spacing, line heights, block indents and tab stops itself, but takes horizontal margins,
// first-line indents and pixel font sizes as device pixels: those are scaled here.
struct Scale {
    double x;
    double y;
};

QTextBlockFormat scaled(QTextBlockFormat format, Scale s)
{
    if (format.hasProperty(QTextFormat::BlockLeftMargin))
        format.setLeftMargin(format.leftMargin() * s.x);
    if (format.hasProperty(QTextFormat::BlockRightMargin))
        format.setRightMargin(format.rightMargin() * s.x);
    if (format.hasProperty(QTextFormat::TextIndent))
        format.setTextIndent(format.textIndent() * s.x);
    return format;
}

QTextCharFormat scaled(QTextCharFormat format, Scale s)
{
    if (format.hasProperty(QTextFormat::FontPixelSize))
        format.setProperty(QTextFormat::FontPixelSize,
                           qRound(format.intProperty(QTextFormat::FontPixelSize) * s.y));
    return format;
}

// Copies the text with its paragraph and character formats, lists and pictures, block by
// block, at the same positions as in the original. The cells of a table (pasted from a web
// page, say) follow one another as paragraphs: every block starts after one separator, a
// paragraph's or a frame's, so positions stay those of the original, and no page break can
// hide or repeat part of a table row.
std::unique_ptr<QTextDocument> copyText(const QTextDocument &from, Scale s)
{
    auto to = std::make_unique<QTextDocument>();
    to->setUndoRedoEnabled(false);
    QFont font = from.defaultFont();
    if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * s.y));
    to->setDefaultFont(font);
    to->setDefaultTextOption(from.defaultTextOption());
    to->setIndentWidth(from.indentWidth());
    to->setDocumentMargin(0); // the region given by the caller is the whole text area
    QTextCursor cursor(to.get());
    QHash<const QTextList *, QTextList *> lists;
    for (QTextBlock block = from.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = scaled(block.blockFormat(), s);
        blockFormat.clearProperty(QTextFormat::ObjectIndex); // lists are rebuilt below
        // Every list marker is drawn with the document's numbers, whoever made the list.
        markListItem(blockFormat, block.textList() != nullptr);
        const QTextCharFormat blockCharFormat = scaled(block.charFormat(), s);
        if (block == from.begin()) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(blockCharFormat);
        } else {
            cursor.insertBlock(blockFormat, blockCharFormat);
        }
        if (const QTextList *list = block.textList()) {
            if (QTextList *copied = lists.value(list))
                copied->add(cursor.block());
            else
                lists.insert(list, cursor.createList(list->format()));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QUrl name(format.toImageFormat().name());
                to->addResource(QTextDocument::ImageResource, name,
                                from.resource(QTextDocument::ImageResource, name));
            }
            cursor.insertText(fragment.text(), scaled(format, s));
        }
    }
    return to;
}

} // namespace

QString PageLayout::settingsOf(const QTextDocument &document)
{
    const QTextOption option = document.defaultTextOption();
    QString settings = document.defaultFont().toString();
    settings += QStringLiteral("|%1|%2|%3|%4|%5|%6")
                    .arg(document.indentWidth())
                    .arg(option.tabStopDistance())
                    .arg(int(option.alignment()))
                    .arg(int(option.wrapMode()))
                    .arg(int(option.textDirection()))
                    .arg(int(option.flags()));
    for (const QTextOption::Tab &tab : option.tabs())
        settings +=
            QStringLiteral("|%1:%2:%3").arg(tab.position).arg(int(tab.type)).arg(tab.delimiter);
    return settings;
}

bool PageLayout::fits(const QTextDocument &document, int dpi, qreal lineWidth) const
{
    return this->dpi() == dpi && m_lineWidth == lineWidth && m_settings == settingsOf(document);
}

PageLayout::PageLayout(const QTextDocument &document, int dpi, qreal lineWidth)
    : m_device(dpi, dpi), m_lineWidth(lineWidth), m_settings(settingsOf(document))
{
    const Scale s{dpi * twipsPerPixelX() / 1440.0, dpi * twipsPerPixelY() / 1440.0};
    m_copy = copyText(document, s);
    m_copy->documentLayout()->setPaintDevice(&m_device);
    m_copy->setTextWidth(lineWidth);
    m_copy->documentLayout()->documentSize(); // lays the whole text out now
    m_end = m_copy->characterCount() - 1;

    for (QTextBlock block = m_copy->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!block.isVisible() || !layout)
            continue;
        const qreal y = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            m_lines.push_back({block.position() + line.textStart(), y + line.y(),
                               y + line.y() + line.height(), i == 0});
        }
    }
}

PageLayout::~PageLayout() = default;

int PageLayout::lineAt(int position) const
{
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), position,
                                        [](int p, const Line &line) { return p < line.start; });
    return after == m_lines.begin() ? 0 : int(after - m_lines.begin()) - 1;
}

qreal PageLayout::xAt(int position) const
{
    const QTextBlock block = m_copy->findBlock(position);
    const QTextLayout *layout = block.layout();
    const int offset = position - block.position();
    const QTextLine line = layout->lineForTextPosition(offset);
    return line.isValid() ? layout->position().x() + line.cursorToX(offset) : 0;
}

void PageLayout::draw(QPainter *painter, int first, int last, const QPainterPath &clip) const
{
    painter->save();
    painter->setClipPath(clip, Qt::IntersectClip);

    // Qt draws a paragraph from the line before the first one its clip takes in, and a line
    // drawn out of sight still leaves its text in a PDF. The lines that continue a paragraph
    // from the page before are therefore drawn one by one (no list marker or paragraph
    // decoration belongs to them), and Qt draws whole paragraphs from the next one on.
    int line = first;
    if (!m_lines[first].opensParagraph) {
        const QTextBlock block = m_copy->findBlock(m_lines[first].start);
        const QTextLayout *layout = block.layout();
        for (; line <= last && !m_lines[line].opensParagraph; ++line) {
            layout->lineForTextPosition(m_lines[line].start - block.position())
                .draw(painter, layout->position());
        }
    }
    if (line <= last) {
        // A band stopping short of the neighbouring lines, which touch it.
        constexpr qreal shy = 0.5;
        const QRectF bounds = clip.boundingRect();
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(bounds.left(), m_lines[line].top + shy, bounds.width(),
                              m_lines[last].bottom - m_lines[line].top - 2 * shy);
        context.palette.setColor(QPalette::Text, Qt::black);
        m_copy->documentLayout()->draw(painter, context);
        drawListMarkers(painter, *m_copy, context);
    }
    painter->restore();
}

} // namespace ctl
