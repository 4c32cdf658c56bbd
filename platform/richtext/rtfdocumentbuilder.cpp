/*
 * Builds the document from RTF parse events: text, pictures, paragraph marks, page breaks and row
 * ends. Text collects in m_text until its character state changes, then becomes a run with a
 * cached char format. Runs wait until the paragraph mark gives the block format; writeParagraph
 * then writes the block and its runs at the cursor. Consecutive list paragraphs are joined into
 * QTextLists. finish comes last: it writes any open paragraph and, when not inserting, sets the
 * document's default tab distance.
 */
#include "rtfdocumentbuilder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "textformats.h"

namespace ctl::rtf {
namespace {

constexpr int kTwipsPerPicturePixel = 15; // pictures without a goal size are taken at 96 dpi

// Any number style that is not listed, including decimal, becomes decimal.
QTextListFormat::Style listStyle(int numberStyle)
{
    switch (numberStyle) {
    case RtfKeyword::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    case RtfKeyword::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case RtfKeyword::UpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case RtfKeyword::LowerLetter:
        return QTextListFormat::ListLowerAlpha;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// The paragraph lengths as block properties, in ParaField order up to the line spacing.
constexpr int kParaProperties[] = {
    TextProperty::LeftIndentTwips,      TextProperty::RightIndentTwips,
    TextProperty::FirstLineIndentTwips, TextProperty::SpaceBeforeTwips,
    TextProperty::SpaceAfterTwips,      TextProperty::LineSpacingTwips,
};

// A format keeps its hash once computed, and the copies the document takes of it (one for every
// insertion) carry it along. Comparing it with a format of other content computes it, so that
// the document's lookup of the format does not compute it again for every copy.
template <typename Format> Format withHash(Format f)
{
    Format other = f;
    other.setProperty(QTextFormat::UserProperty, true);
    (void)(f == other);
    return f;
}

} // namespace

// Works in place. Code units below 0xD800 are kept, and a valid high-low surrogate pair is skipped
// as a whole. A lone surrogate or U+FFFE or U+FFFF becomes U+FFFD. Other code units from 0xD800
// on, such as U+E000, stay as they are.
void replaceInvalidUtf16(QString &text)
{
    char16_t *p = reinterpret_cast<char16_t *>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0xD800)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
            ++i;
        else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            p[i] = 0xFFFD;
    }
}

RtfDocumentBuilder::RtfDocumentBuilder(QTextCursor &cursor, bool inserting, const Tables &tables)
    : m_cursor(cursor), m_document(cursor.document()), m_inserting(inserting), m_tables(tables),
      m_insertFormat(cursor.blockFormat())
{}

void RtfDocumentBuilder::ensureBlock(const CharState &state)
{
    // Runs once per paragraph, at its first content or at its mark. It records the first character
    // state as the paragraph mark's format, and it moves a pending page break onto this paragraph.
    if (!m_blockStarted) {
        // The paragraph goes into the document when its mark gives its format.
        m_newBlock = m_breakPending;
        m_breakPending = false;
        m_blockCharState = state;
        m_blockStarted = true;
        m_blockPageBreak = m_pageBreakNext;
        m_pageBreakNext = false;
    }
}

void RtfDocumentBuilder::beginContent(const CharState &state)
{
    ensureBlock(state);
    m_paraHasContent = true;
    m_absorbParagraphMark = false;
    // Tabs for ended cells are written only when content follows. Cells that end a row are handled
    // by rowEnd, and cells still pending at a paragraph mark are dropped there.
    if (m_pendingCells > 0) {
        // The cells that ended before this content, each ended by a tab.
        const int cells = m_pendingCells;
        m_pendingCells = 0;
        append(QString(cells, QLatin1Char('\t')), state);
    }
}

template <typename Text> void RtfDocumentBuilder::append(Text s, const CharState &state)
{
    beginContent(state);
    // Text in a new character state closes the current run: plain "ab" followed by bold "c" makes
    // two runs.
    if (!m_text.isEmpty() && !(m_textState == state))
        flushText();
    if (m_text.isEmpty())
        m_textState = state;
    m_text.append(s);
}

void RtfDocumentBuilder::text(QStringView s, const CharState &state)
{
    append(s, state);
    // Only code units from 0xD800 on can be invalid, so flushText skips the scan for text without
    // them. The Latin-1 overload never needs the scan.
    for (QChar c : s)
        m_checkText |= c.unicode() >= 0xD800;
}

void RtfDocumentBuilder::text(QLatin1StringView s, const CharState &state)
{
    append(s, state);
}

void RtfDocumentBuilder::flushText()
{
    if (m_text.isEmpty())
        return;
    if (m_checkText) {
        replaceInvalidUtf16(m_text);
        m_checkText = false;
    }
    addRun(charFormat(m_textState));
}

void RtfDocumentBuilder::addRun(const QTextCharFormat &format)
{
    if (m_runCount == m_runs.size())
        m_runs.emplace_back();
    Run &run = m_runs[m_runCount++];
    // Run slots are reused across paragraphs. The swap hands the collected text to the run and
    // takes back the run's old buffer, which is emptied for the next text.
    std::swap(run.text, m_text);
    m_text.resize(0);
    run.format = format;
}

void RtfDocumentBuilder::writeParagraph(const QTextBlockFormat *format)
{
    if (m_newBlock) {
        // Inserting, a new paragraph starts as the one at the cursor, so that it keeps the
        // cursor paragraph's list when its RTF format is set.
        m_cursor.insertBlock(m_inserting || !format ? m_insertFormat : *format,
                             charFormat(m_blockCharState));
    } else if (!m_inserting) {
        // When writing into the existing block (not inserting, no new block), its char format
        // comes from the paragraph's first character state.
        m_cursor.setBlockCharFormat(charFormat(m_blockCharState));
    }
    // A new block that is not being inserted already took the RTF format from insertBlock.
    // Otherwise the format is set here, on top of the block's own.
    if (format && (m_inserting || !m_newBlock))
        m_cursor.setBlockFormat(*format);
    m_newBlock = false;
    for (size_t i = 0; i < m_runCount; ++i) {
        const Run &run = m_runs[i];
        if (run.format.isImageFormat())
            m_cursor.insertImage(run.format.toImageFormat());
        else
            m_cursor.insertText(run.text, run.format);
    }
    m_runCount = 0;
}

const QTextCharFormat &RtfDocumentBuilder::charFormat(const CharState &s)
{
    // Formats are cached by character state, so each distinct state builds its QTextCharFormat
    // only once.
    auto it = m_charFormats.find(s);
    if (it != m_charFormats.end())
        return *it;

    QTextCharFormat f;
    // A font number the table lacks keeps the document's default font.
    auto font = m_tables.fonts.constFind(s.font < 0 ? m_tables.defaultFont : s.font);
    if (font == m_tables.fonts.cend())
        font = m_tables.fonts.constFind(m_tables.defaultFont);
    if (font != m_tables.fonts.cend()) {
        if (!font->name.isEmpty())
            f.setFontFamilies(QStringList{font->name});
        if (font->charset != 0)
            f.setProperty(TextProperty::FontCharset, font->charset);
    }
    // RTF sizes are in half points: 24 gives 12 pt.
    f.setFontPointSize(s.halfPoints / 2.0);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    if (s.italic)
        f.setFontItalic(true);
    if (s.underline)
        f.setFontUnderline(true);
    if (s.strike)
        f.setFontStrikeOut(true);
    const QList<QColor> &colors = m_tables.colors;
    if (s.foreground >= 0 && s.foreground < colors.size() && colors[s.foreground].isValid())
        f.setForeground(colors[s.foreground]);
    // Colour index 0 is never used as a background. As a foreground, index 0 is taken when the
    // table holds a valid colour there.
    if (s.background > 0 && s.background < colors.size() && colors[s.background].isValid())
        f.setBackground(colors[s.background]);
    if (s.vertical)
        f.setVerticalAlignment(s.vertical == 1 ? QTextCharFormat::AlignSuperScript
                                               : QTextCharFormat::AlignSubScript);
    if (s.baseline) {
        f.setProperty(TextProperty::BaselineOffsetHalfPoints, s.baseline);
        applyCharLayout(f);
    }
    if (s.hidden)
        f.setProperty(TextProperty::Hidden, true);
    return *m_charFormats.insert(s, withHash(f));
}

void RtfDocumentBuilder::paragraphMark(const ParaState &para, const CharState &state)
{
    if (m_absorbParagraphMark && !m_paraHasContent) {
        // The mark of a paragraph that held only a page break: the break already ended it.
        m_absorbParagraphMark = false;
        return;
    }
    ensureBlock(state);
    flushText();
    // Cell ends that no content followed are dropped at a paragraph mark.
    m_pendingCells = 0;
    applyParagraph(para);
    m_breakPending = true;
    m_blockStarted = false;
    m_paraHasContent = false;
}

void RtfDocumentBuilder::pageBreak(const ParaState &para, const CharState &state)
{
    if (m_paraHasContent)
        paragraphMark(para, state);
    // The break reaches the next paragraph as a page-break-before policy. A break after content
    // first ends the current paragraph.
    m_pageBreakNext = true;
    m_absorbParagraphMark = true;
}

void RtfDocumentBuilder::rowEnd(const ParaState &para, const CharState &state)
{
    // The last cell of the row needs no separator after it.
    const int separators = m_pendingCells - 1;
    m_pendingCells = 0;
    // Three pending cells give two tabs; one cell or none gives no tabs.
    if (separators > 0)
        append(QString(separators, QLatin1Char('\t')), state);
    paragraphMark(para, state);
}

QTextBlockFormat RtfDocumentBuilder::blockFormat(const ParaState &p, bool listItem, bool pageBreak)
{
    // Remembers only the last paragraph's format, so consecutive paragraphs in the same state skip
    // building the key and the lookup.
    if (m_haveLastBlockFormat && p == m_lastPara && listItem == m_lastListItem &&
        pageBreak == m_lastPageBreak)
        return m_lastBlockFormat;

    BlockKey key;
    key.lengths = p.lengths;
    key.alignment = p.alignment;
    key.tabCount = p.tabCount;
    key.listItem = listItem;
    key.pageBreak = pageBreak;
    // Only the tabs in use are copied into the key; entries of ParaState past tabCount are left
    // out.
    std::copy_n(p.tabs.begin(), p.tabCount, key.tabs.begin());
    auto known = m_blockFormats.constFind(key);
    const QTextBlockFormat f =
        known != m_blockFormats.cend() ? *known : withHash(makeBlockFormat(key));
    if (known == m_blockFormats.cend())
        m_blockFormats.insert(key, f);

    m_lastPara = p;
    m_lastListItem = listItem;
    m_lastPageBreak = pageBreak;
    m_lastBlockFormat = f;
    m_haveLastBlockFormat = true;
    return f;
}

QTextBlockFormat RtfDocumentBuilder::makeBlockFormat(const BlockKey &p) const
{
    const bool listItem = p.listItem;
    QTextBlockFormat f;
    // A length is stored only when it is nonzero, so an absent property means zero. The indices
    // run from the first length through LineSpacing, in the same order as kParaProperties.
    for (int i = 0; i <= RtfKeyword::LineSpacing; ++i)
        if (p.lengths[i] != 0)
            f.setProperty(kParaProperties[i], p.lengths[i]);
    if (p.lengths[RtfKeyword::LineSpacing] != 0 && p.lengths[RtfKeyword::LineMultiple] != 0)
        f.setProperty(TextProperty::LineSpacingMultiple, true);
    static constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                                    Qt::AlignJustify};
    // alignment is an index into kAlignments: 1 is centre, 2 right and 3 justify, while 0 leaves
    // Qt's default.
    if (p.alignment != 0)
        f.setAlignment(kAlignments[p.alignment]);
    if (p.tabCount > 0) {
        QList<TabStop> stops;
        stops.reserve(p.tabCount);
        for (int i = 0; i < p.tabCount; ++i)
            stops.append({p.tabs[i].position, TabStop::Kind(p.tabs[i].kind),
                          TabStop::Leader(p.tabs[i].leader)});
        f.setProperty(TextProperty::TabStops, QVariant::fromValue(stops));
    }
    if (p.pageBreak)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (m_defaultTabTwips > 0)
        f.setProperty(TextProperty::DefaultTabTwips, m_defaultTabTwips);
    applyBlockLayout(f, listItem);
    return f;
}

QTextList *RtfDocumentBuilder::listOf(const ParaState &p)
{
    QTextListFormat format;
    format.setIndent(0);
    if (p.list == ListSource::Numbering) {
        // The prefix and suffix come from fixed arrays with explicit lengths. They are cleaned of
        // lone surrogates before being used as the key and as the list's text.
        NumberingKey key{p.bullet, p.numberStyle, p.numberStart,
                         QString(reinterpret_cast<const QChar *>(p.before.data()), p.beforeLength),
                         QString(reinterpret_cast<const QChar *>(p.after.data()), p.afterLength)};
        replaceInvalidUtf16(key.before);
        replaceInvalidUtf16(key.after);
        // Consecutive paragraphs with the same numbering make one list.
        if (m_numberingList && m_previousList == m_numberingList && key == m_numberingKey) {
            m_numberingList->add(m_cursor.block());
            return m_numberingList;
        }
        if (p.bullet) {
            format.setStyle(QTextListFormat::ListDisc);
        } else {
            format.setStyle(listStyle(p.numberStyle));
            format.setNumberPrefix(key.before);
            format.setNumberSuffix(key.after);
            if (p.numberStart != 1)
                format.setProperty(TextProperty::ListStart, p.numberStart);
        }
        m_numberingList = m_cursor.createList(format);
        m_numberingKey = key;
        return m_numberingList;
    }

    // A list of the list table: paragraphs with the same list and level continue its numbering
    // even when other paragraphs come between. A list here is a run of consecutive paragraphs,
    // as a numbered paragraph of RTF's own numbering states it, so the continuation after other
    // paragraphs is a new list that starts where the earlier one stopped.
    const int key = p.override * (kMaxListLevel + 1) + p.level;
    OverrideList &known = m_overrideLists[key];
    if (known.list && known.list == m_previousList) {
        known.list->add(m_cursor.block());
        // next is the number the following item would show. It is kept so that a continuation
        // after other paragraphs can start there.
        ++known.next;
        return known.list;
    }
    auto [levelFormat, start] = m_tables.levelOf(p).value_or(ListDefinition::Level{});
    // When a list continues after other paragraphs, it picks up its count: a list that stopped at
    // 3 has next 4, so the new list starts at 4 instead of the level's own start.
    if (known.list)
        start = known.next;
    switch (levelFormat) {
    case kBulletLevel:
        format.setStyle(QTextListFormat::ListDisc);
        break;
    default: {
        static constexpr int kStyles[] = {RtfKeyword::Decimal, RtfKeyword::UpperRoman,
                                          RtfKeyword::LowerRoman, RtfKeyword::UpperLetter,
                                          RtfKeyword::LowerLetter};
        // levelFormat values 0 to 4 choose decimal, upper roman, lower roman, upper letter or
        // lower letter. Any other value gives decimal.
        format.setStyle(listStyle(levelFormat >= 0 && levelFormat < 5 ? kStyles[levelFormat]
                                                                      : RtfKeyword::Decimal));
        format.setNumberPrefix(QString());
        format.setNumberSuffix(QStringLiteral("."));
        if (start != 1)
            format.setProperty(TextProperty::ListStart, start);
        break;
    }
    }
    known.list = m_cursor.createList(format);
    known.next = start + 1;
    return known.list;
}

void RtfDocumentBuilder::applyParagraph(const ParaState &p)
{
    bool listItem = p.list == ListSource::Numbering;
    if (p.list == ListSource::Override) {
        const std::optional<ListDefinition::Level> level = m_tables.levelOf(p);
        // An override paragraph is a list item only when its level exists and is not unnumbered; a
        // missing level makes it a plain paragraph.
        listItem = level && level->format != kUnnumberedLevel;
    }
    const QTextBlockFormat format = blockFormat(p, listItem, p.pageBreakBefore || m_blockPageBreak);
    writeParagraph(&format);
    // Must come after writeParagraph, because listOf adds m_cursor.block(), which is then the
    // block just written.
    m_previousList = listItem ? listOf(p) : nullptr;
}

void RtfDocumentBuilder::picture(const Picture &pic, const CharState &state)
{
    // Only PNG and JPEG pictures with data make a run; other kinds are dropped.
    if ((pic.kind != RtfKeyword::Png && pic.kind != RtfKeyword::Jpeg) || pic.data.isEmpty())
        return;
    QByteArray data = pic.data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pic.kind == RtfKeyword::Png ? "png" : "jpeg");
    const QSize pixels = reader.size();
    if (!pixels.isValid() || pixels.isEmpty())
        return;
    // A goal size in twips wins over the pixel count, and the scale is a percentage. With no goal,
    // 200 pixels and scale 50: 200*15*50/100 = 1500 twips. The result is clamped to 1..kMaxTwips,
    // and long long keeps the product from overflowing.
    auto twips = [](int goal, int pixels, int scale) {
        const long long base = goal > 0 ? goal : (long long)pixels * kTwipsPerPicturePixel;
        return int(std::clamp<long long>(base * scale / 100, 1, kMaxTwips));
    };
    const int width = twips(pic.goalWidth, pixels.width(), pic.scaleX);
    const int height = twips(pic.goalHeight, pixels.height(), pic.scaleY);

    // The name is derived from a SHA-1 of the data, so identical pictures share one resource name.
    const QString name =
        QStringLiteral("rtfimage:%1.%2")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(pic.data, QCryptographicHash::Sha1).toHex()))
            .arg(pic.kind == RtfKeyword::Png ? QLatin1String("png") : QLatin1String("jpg"));
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), pic.data);

    QTextImageFormat image;
    image.setName(name);
    image.setWidth(layoutFromTwips(width));
    image.setHeight(layoutFromTwips(height));
    image.setProperty(TextProperty::ImageWidthTwips, width);
    image.setProperty(TextProperty::ImageHeightTwips, height);

    beginContent(state);
    flushText();
    m_text = QString(QChar::ObjectReplacementCharacter);
    addRun(image);
}

void RtfDocumentBuilder::finish(const ParaState &para, const CharState &state)
{
    flushText();
    // When inserting, an unfinished last paragraph flows into the text at the cursor with no RTF
    // format. A final mark adds an empty block in the insert format.
    if (m_inserting) {
        if (m_blockStarted)
            writeParagraph(nullptr);
        else if (m_breakPending)
            m_cursor.insertBlock(m_insertFormat, charFormat(state));
        return;
    }
    // When loading, an unfinished last paragraph still gets its paragraph format.
    if (m_blockStarted)
        applyParagraph(para);
    // Tab stops every half inch unless the document says otherwise, as RTF has it.
    QTextOption option = m_document->defaultTextOption();
    // 720 twips is half an inch, and this option applies to the whole document.
    option.setTabStopDistance(layoutFromTwips(m_defaultTabTwips > 0 ? m_defaultTabTwips : 720));
    m_document->setDefaultTextOption(option);
}

} // namespace ctl::rtf
