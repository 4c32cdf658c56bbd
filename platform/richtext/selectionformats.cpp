/*
 * Translates between QTextDocument formats and ParaFormat/CharFormat records, where each mask bit
 * says that its field holds one value throughout a selection. Reading visits the selection's
 * blocks or fragments, converts each with readBlock or readRun, and intersects the results so that
 * fields which differ lose their bit. Writing applies only the masked fields: setParagraph
 * rebuilds list membership and then rewrites each block format, while setCharacter computes every
 * new run format before changing any, inside one edit block. Indents are held as start and offset,
 * with 64-bit sums clamped back to int.
 */
#include "richtext/selectionformats.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "core/conversions.h"
#include "richtext/formattwips.h"

namespace ctl {

namespace {

using formattwips::Length;

// Indents add and negate in 64 bits and are held to the 32 bits a format keeps: a stored
// extreme (-2^31, or two large indents added) must not wrap round into another indent.
int heldToInt(std::int64_t twips)
{
    // Negating a stored -2^31 gives 2^31, which is held at 2147483647.
    return int(std::clamp<std::int64_t>(twips, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

// The paragraph read from one block, every mask bit set.
ParaFormat readBlock(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    ParaFormat p;
    p.mask = ParaFormat::StartIndent | ParaFormat::RightIndent | ParaFormat::Offset |
             ParaFormat::Alignment | ParaFormat::TabStops | ParaFormat::Numbering |
             ParaFormat::SpaceBefore | ParaFormat::SpaceAfter | ParaFormat::LineSpacing;
    // start = left + first and offset = -first: a hanging indent with left 720 and first -360
    // reads as start 360, offset 360; a first-line indent with left 0 and first 360 reads as start
    // 360, offset -360.
    const int left = formattwips::get(f, Length::LeftIndent);
    const int first = formattwips::get(f, Length::FirstLineIndent);
    p.startIndent = heldToInt(std::int64_t(left) + first);
    p.offset = heldToInt(-std::int64_t(first));
    p.rightIndent = formattwips::get(f, Length::RightIndent);
    p.spaceBefore = formattwips::get(f, Length::SpaceBefore);
    p.spaceAfter = formattwips::get(f, Length::SpaceAfter);

    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    // Right or trailing is tested before centre and justify; anything else, left and leading
    // included, reads as left.
    p.alignment = (align & (Qt::AlignRight | Qt::AlignTrailing)) ? ParaFormat::AlignRight
                  : (align & Qt::AlignHCenter)                   ? ParaFormat::AlignCenter
                  : (align & Qt::AlignJustify)                   ? ParaFormat::AlignJustify
                                                                 : ParaFormat::AlignLeft;

    const QList<int> tabs = formattwips::tabPositions(f);
    // Positions beyond MaxTabStops are dropped; tabCount says how many entries of tabs are valid.
    p.tabCount = std::int16_t(std::min<qsizetype>(tabs.size(), ParaFormat::MaxTabStops));
    std::copy_n(tabs.begin(), p.tabCount, p.tabs.begin());

    // Blocks outside a list keep the default numbering; any list style other than the five
    // numbered ones, bullets included, reads as Bullet.
    if (const QTextList *list = block.textList()) {
        switch (list->format().style()) {
        case QTextListFormat::ListDecimal:
            p.numbering = ParaFormat::ArabicNumbers;
            break;
        case QTextListFormat::ListLowerAlpha:
            p.numbering = ParaFormat::LowerCaseLetters;
            break;
        case QTextListFormat::ListUpperAlpha:
            p.numbering = ParaFormat::UpperCaseLetters;
            break;
        case QTextListFormat::ListLowerRoman:
            p.numbering = ParaFormat::LowerCaseRoman;
            break;
        case QTextListFormat::ListUpperRoman:
            p.numbering = ParaFormat::UpperCaseRoman;
            break;
        default:
            p.numbering = ParaFormat::Bullet;
            break;
        }
    }

    const formattwips::LineSpacing spacing = formattwips::lineSpacing(f);
    // Multiples are stored in twips per line, with 240 read as single, 360 as one and a half and
    // 480 as double; other multiples become Twentieths of twips / 12 (300 gives 25). A positive
    // fixed value reads as AtLeast, and a negative one as Exactly with its magnitude.
    if (spacing.twips == 0 || (spacing.multiple && spacing.twips == 240)) {
        p.lineSpacingRule = ParaFormat::Single;
    } else if (spacing.multiple && spacing.twips == 360) {
        p.lineSpacingRule = ParaFormat::OneAndHalf;
    } else if (spacing.multiple && spacing.twips == 480) {
        p.lineSpacingRule = ParaFormat::Double;
    } else if (spacing.multiple) {
        p.lineSpacingRule = ParaFormat::Twentieths;
        p.lineSpacing = spacing.twips / 12;
    } else if (spacing.twips > 0) {
        p.lineSpacingRule = ParaFormat::AtLeast;
        p.lineSpacing = spacing.twips;
    } else {
        p.lineSpacingRule = ParaFormat::Exactly;
        p.lineSpacing = heldToInt(-std::int64_t(spacing.twips));
    }
    return p;
}

// Clears in `into` the mask bits of the fields that differ in `other`.
void intersect(ParaFormat &into, const ParaFormat &other)
{
    // Tab lists match when their counts and their valid entries match; line spacing needs both
    // rule and value to match.
    const auto keepIf = [&](std::uint32_t bit, bool same) {
        if (!same)
            into.mask &= ~bit;
    };
    keepIf(ParaFormat::StartIndent, into.startIndent == other.startIndent);
    keepIf(ParaFormat::RightIndent, into.rightIndent == other.rightIndent);
    keepIf(ParaFormat::Offset, into.offset == other.offset);
    keepIf(ParaFormat::Alignment, into.alignment == other.alignment);
    keepIf(
        ParaFormat::TabStops,
        into.tabCount == other.tabCount &&
            std::equal(into.tabs.begin(), into.tabs.begin() + into.tabCount, other.tabs.begin()));
    keepIf(ParaFormat::Numbering, into.numbering == other.numbering);
    keepIf(ParaFormat::SpaceBefore, into.spaceBefore == other.spaceBefore);
    keepIf(ParaFormat::SpaceAfter, into.spaceAfter == other.spaceAfter);
    keepIf(ParaFormat::LineSpacing,
           into.lineSpacingRule == other.lineSpacingRule && into.lineSpacing == other.lineSpacing);
}

// The blocks of the selection, in order.
void forEachBlock(const QTextCursor &selection, const std::function<void(const QTextBlock &)> &fn)
{
    // The last block is found from end - 1, so a selection that ends at the start of a block
    // leaves that block out. With blocks at 0 and 11, selection 0..11 finds its last block from 10
    // and visits block 0 only; an empty selection visits only the cursor's block.
    const QTextDocument *document = selection.document();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    const QTextBlock last = document->findBlock(end > start ? end - 1 : end);
    for (QTextBlock block = document->findBlock(start); block.isValid(); block = block.next()) {
        fn(block);
        if (block == last)
            break;
    }
}

// Inverts readBlock's mapping: Exactly goes back to a negative value, Twentieths is multiplied by
// 12 (25 gives 300), and Single or any unknown rule writes 0.
formattwips::LineSpacing spacingFor(const ParaFormat &p)
{
    switch (p.lineSpacingRule) {
    case ParaFormat::OneAndHalf:
        return {360, true};
    case ParaFormat::Double:
        return {480, true};
    case ParaFormat::AtLeast:
        return {p.lineSpacing, false};
    case ParaFormat::Exactly:
        return {-p.lineSpacing, false};
    case ParaFormat::Twentieths:
        return {p.lineSpacing * 12, true};
    default:
        return {0, false};
    }
}

// Bullet and any unknown value become a disc list.
QTextListFormat::Style listStyleFor(int numbering)
{
    switch (numbering) {
    case ParaFormat::ArabicNumbers:
        return QTextListFormat::ListDecimal;
    case ParaFormat::LowerCaseLetters:
        return QTextListFormat::ListLowerAlpha;
    case ParaFormat::UpperCaseLetters:
        return QTextListFormat::ListUpperAlpha;
    case ParaFormat::LowerCaseRoman:
        return QTextListFormat::ListLowerRoman;
    case ParaFormat::UpperCaseRoman:
        return QTextListFormat::ListUpperRoman;
    default:
        return QTextListFormat::ListDisc;
    }
}

// Checks ranges only for fields whose mask bit is set, so fields a caller leaves unmasked are not
// examined.
bool validParagraph(const ParaFormat &p)
{
    if ((p.mask & ParaFormat::Alignment) &&
        (p.alignment < ParaFormat::AlignLeft || p.alignment > ParaFormat::AlignJustify))
        return false;
    if ((p.mask & ParaFormat::Numbering) &&
        (p.numbering < ParaFormat::NoNumbering || p.numbering > ParaFormat::UpperCaseRoman))
        return false;
    if ((p.mask & ParaFormat::TabStops) && (p.tabCount < 0 || p.tabCount > ParaFormat::MaxTabStops))
        return false;
    if ((p.mask & ParaFormat::LineSpacing) && p.lineSpacingRule > ParaFormat::Twentieths)
        return false;
    return true;
}

// Converts the block's left and first-line indents to start and offset, updates them from p, and
// converts back with left = start + offset and first = -offset. With OffsetIndent set, startIndent
// is added instead of assigned: left 720 and first -360 (start 360, offset 360) plus 100 give left
// 820, first -360. Other lengths, spacing and tabs are replaced only when masked.
void applyToBlock(QTextBlockFormat &f, const ParaFormat &p)
{
    int left = formattwips::get(f, Length::LeftIndent);
    int first = formattwips::get(f, Length::FirstLineIndent);
    int start = heldToInt(std::int64_t(left) + first);
    int offset = heldToInt(-std::int64_t(first));
    if (p.mask & ParaFormat::StartIndent)
        start = (p.mask & ParaFormat::OffsetIndent) ? heldToInt(std::int64_t(start) + p.startIndent)
                                                    : p.startIndent;
    if (p.mask & ParaFormat::Offset)
        offset = p.offset;
    formattwips::set(f, Length::LeftIndent, heldToInt(std::int64_t(start) + offset));
    formattwips::set(f, Length::FirstLineIndent, heldToInt(-std::int64_t(offset)));
    if (p.mask & ParaFormat::RightIndent)
        formattwips::set(f, Length::RightIndent, p.rightIndent);
    if (p.mask & ParaFormat::SpaceBefore)
        formattwips::set(f, Length::SpaceBefore, p.spaceBefore);
    if (p.mask & ParaFormat::SpaceAfter)
        formattwips::set(f, Length::SpaceAfter, p.spaceAfter);
    if (p.mask & ParaFormat::LineSpacing)
        formattwips::setLineSpacing(f, spacingFor(p));
    if (p.mask & ParaFormat::TabStops)
        formattwips::setTabPositions(f, QList<int>(p.tabs.begin(), p.tabs.begin() + p.tabCount));
    if (p.mask & ParaFormat::Alignment) {
        // Indexed by alignment - 1, so the entries follow the ParaFormat alignment values from
        // AlignLeft, and validParagraph keeps the index in range. AlignAbsolute keeps left and
        // right from being swapped in right-to-left text.
        static constexpr Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                                   Qt::AlignJustify};
        f.setAlignment(aligns[p.alignment - 1] | Qt::AlignAbsolute);
    }
}

// The font attributes of a run, with what it does not set taken from the default font.
QFont resolvedFont(const QTextCharFormat &format, const QFont &defaultFont)
{
    // resolve fills in only the attributes the run's font leaves unset.
    return format.font().resolve(defaultFont);
}

// Every mask bit is set for a single run; effects hold the on or off values, and AutoColor and
// AutoBackColor flag a missing brush.
CharFormat readRun(const QTextCharFormat &format, const QFont &defaultFont)
{
    const QFont font = resolvedFont(format, defaultFont);
    CharFormat c;
    c.mask = CharFormat::Bold | CharFormat::Italic | CharFormat::Underline | CharFormat::StrikeOut |
             CharFormat::Subscript | CharFormat::Superscript | CharFormat::BackColor |
             CharFormat::Offset | CharFormat::Face | CharFormat::Color | CharFormat::Size;
    const auto effect = [&](std::uint32_t bit, bool on) {
        if (on)
            c.effects |= bit;
    };
    effect(CharFormat::BoldEffect, font.weight() >= QFont::DemiBold);
    effect(CharFormat::ItalicEffect, font.italic());
    effect(CharFormat::UnderlineEffect, font.underline());
    effect(CharFormat::StrikeOutEffect, font.strikeOut());
    effect(CharFormat::SubscriptEffect,
           format.verticalAlignment() == QTextCharFormat::AlignSubScript);
    effect(CharFormat::SuperscriptEffect,
           format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    // Size in twentieths of a point: 10.5 pt gives 210.
    c.height = int(std::lround(font.pointSizeF() * 20));
    c.faceName = font.family();
    c.offset = formattwips::baselineOffset(format);
    if (format.foreground().style() == Qt::NoBrush)
        c.effects |= CharFormat::AutoColor;
    else
        c.textColor = oleFromColor(format.foreground().color());
    if (format.background().style() == Qt::NoBrush)
        c.effects |= CharFormat::AutoBackColor;
    else
        c.backColor = oleFromColor(format.background().color());
    return c;
}

void intersect(CharFormat &into, const CharFormat &other)
{
    static constexpr std::uint32_t effectBits[] = {
        CharFormat::Bold,      CharFormat::Italic,    CharFormat::Underline,
        CharFormat::StrikeOut, CharFormat::Subscript, CharFormat::Superscript,
    };
    for (std::uint32_t bit : effectBits)
        if ((into.effects & bit) != (other.effects & bit))
            into.mask &= ~bit;
    // A colour matches only when the automatic flag and the stored value both match.
    const auto keepIf = [&](std::uint32_t bit, bool same) {
        if (!same)
            into.mask &= ~bit;
    };
    keepIf(CharFormat::Size, into.height == other.height);
    keepIf(CharFormat::Face, into.faceName == other.faceName);
    keepIf(CharFormat::Offset, into.offset == other.offset);
    keepIf(CharFormat::Color,
           (into.effects & CharFormat::AutoColor) == (other.effects & CharFormat::AutoColor) &&
               into.textColor == other.textColor);
    keepIf(CharFormat::BackColor, (into.effects & CharFormat::AutoBackColor) ==
                                          (other.effects & CharFormat::AutoBackColor) &&
                                      into.backColor == other.backColor);
}

// Changes only the attributes of f whose mask bit is set, leaving the rest of the run's format as
// it was.
void applyToRun(QTextCharFormat &f, const CharFormat &c)
{
    const auto on = [&](std::uint32_t bit) { return (c.effects & bit) != 0; };
    if (c.mask & CharFormat::Bold)
        f.setFontWeight(on(CharFormat::BoldEffect) ? QFont::Bold : QFont::Normal);
    if (c.mask & CharFormat::Italic)
        f.setFontItalic(on(CharFormat::ItalicEffect));
    if (c.mask & CharFormat::Underline)
        f.setFontUnderline(on(CharFormat::UnderlineEffect));
    if (c.mask & CharFormat::StrikeOut)
        f.setFontStrikeOut(on(CharFormat::StrikeOutEffect));
    // Subscript and superscript share one vertical alignment. A masked effect that is off clears
    // the alignment only when it currently holds that effect, and a masked effect that is on sets
    // it, subscript first. With a superscript run, masking Subscript alone with its effect on
    // gives subscript; with a subscript run, masking Superscript alone with its effect off leaves
    // subscript.
    if (c.mask & (CharFormat::Subscript | CharFormat::Superscript)) {
        const QTextCharFormat::VerticalAlignment current = f.verticalAlignment();
        QTextCharFormat::VerticalAlignment next = current;
        if ((c.mask & CharFormat::Subscript) && current == QTextCharFormat::AlignSubScript)
            next = QTextCharFormat::AlignNormal;
        if ((c.mask & CharFormat::Superscript) && current == QTextCharFormat::AlignSuperScript)
            next = QTextCharFormat::AlignNormal;
        if ((c.mask & CharFormat::Subscript) && on(CharFormat::SubscriptEffect))
            next = QTextCharFormat::AlignSubScript;
        else if ((c.mask & CharFormat::Superscript) && on(CharFormat::SuperscriptEffect))
            next = QTextCharFormat::AlignSuperScript;
        f.setVerticalAlignment(next);
    }
    if (c.mask & CharFormat::Size)
        f.setFontPointSize(c.height / 20.0);
    if (c.mask & CharFormat::Face)
        f.setFontFamilies(QStringList{c.faceName});
    if (c.mask & CharFormat::Color) {
        if (on(CharFormat::AutoColor))
            f.clearForeground();
        else
            f.setForeground(colorFromOle(c.textColor));
    }
    if (c.mask & CharFormat::BackColor) {
        if (on(CharFormat::AutoBackColor))
            f.clearBackground();
        else
            f.setBackground(colorFromOle(c.backColor));
    }
    // With Size masked but not Offset, the run's current offset is written back unchanged.
    if (c.mask & (CharFormat::Offset | CharFormat::Size))
        formattwips::setBaselineOffset(
            f, (c.mask & CharFormat::Offset) ? c.offset : formattwips::baselineOffset(f));
}

} // namespace

ParaFormat SelectionFormats::paragraph(const QTextCursor &selection)
{
    ParaFormat result;
    bool first = true;
    // The first block's values start the result, and each further block narrows its mask.
    forEachBlock(selection, [&](const QTextBlock &block) {
        const ParaFormat p = readBlock(block);
        if (first) {
            result = p;
            first = false;
        } else {
            intersect(result, p);
        }
    });
    return result;
}

bool SelectionFormats::setParagraph(QTextCursor &selection, const ParaFormat &format)
{
    // A masked field out of range returns false before the document is touched.
    if (!validParagraph(format))
        return false;
    QTextDocument *document = selection.document();
    QTextCursor edit(document);
    // All changes share one edit block, so one undo step reverts them together.
    edit.beginEditBlock();
    QList<QTextBlock> blocks;
    // Blocks are collected before any edit, so the loops below work on a fixed list.
    forEachBlock(selection, [&](const QTextBlock &block) { blocks.append(block); });

    // With Numbering masked, each block first leaves its current list. Unless the value is
    // NoNumbering, the first block creates one new list with indent 0 and the others join it, so a
    // selection that spanned several lists becomes one list.
    if (format.mask & ParaFormat::Numbering) {
        for (const QTextBlock &block : blocks)
            if (QTextList *list = block.textList())
                list->remove(block);
        if (format.numbering != ParaFormat::NoNumbering) {
            QTextListFormat listFormat;
            listFormat.setStyle(listStyleFor(format.numbering));
            listFormat.setIndent(0);
            QTextList *list = nullptr;
            for (const QTextBlock &block : blocks) {
                if (!list)
                    list = QTextCursor(block).createList(listFormat);
                else
                    list->add(block);
            }
        }
    }
    for (const QTextBlock &block : blocks) {
        QTextBlockFormat f = block.blockFormat();
        applyToBlock(f, format);
        // applyLayout is told whether the block belongs to a list, which is settled only after the
        // list step above.
        formattwips::applyLayout(f, block.textList() != nullptr);
        QTextCursor(block).setBlockFormat(f);
    }
    edit.endEditBlock();
    return true;
}

CharFormat SelectionFormats::character(const QTextCursor &selection, const QFont &defaultFont)
{
    // Without a selection, the cursor's current character format is read.
    if (!selection.hasSelection())
        return readRun(selection.charFormat(), defaultFont);
    const QTextDocument *document = selection.document();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    CharFormat result;
    bool first = true;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        // Each fragment that overlaps the selection is read and intersected into the result.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            const CharFormat c = readRun(fragment.charFormat(), defaultFont);
            if (first) {
                result = c;
                first = false;
            } else {
                intersect(result, c);
            }
        }
    }
    if (first) // only paragraph breaks selected
        return readRun(selection.charFormat(), defaultFont);
    return result;
}

void SelectionFormats::setCharacter(QTextCursor &selection, const CharFormat &format)
{
    // Without a selection, only the cursor's own character format is changed.
    if (!selection.hasSelection()) {
        QTextCharFormat f = selection.charFormat();
        applyToRun(f, format);
        selection.setCharFormat(f);
        return;
    }
    QTextDocument *document = selection.document();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    struct Run {
        int from, to;
        QTextCharFormat format;
    };
    // New formats are computed for every clipped fragment before any is set, because setting
    // formats while walking would split and merge the fragments being walked. Each run starts from
    // its own fragment's format, so unmasked attributes stay per run.
    QList<Run> runs;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            QTextCharFormat f = fragment.charFormat();
            applyToRun(f, format);
            runs.append({from, to, f});
        }
    }
    // One edit block makes the whole change a single undo step.
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (const Run &run : runs) {
        edit.setPosition(run.from);
        edit.setPosition(run.to, QTextCursor::KeepAnchor);
        edit.setCharFormat(run.format);
    }
    edit.endEditBlock();
}

} // namespace ctl
