/*
 * Reads and writes the space before, the space after and the line spacing of the editor box's
 * selection through the box's ParaFormat record. A read takes the whole format and puts its mask
 * in lR. A write sends a new format whose mask names only the field being set, and puts 1 in lR
 * when setParaFormat accepts it, else 0.
 */
#include "paragraphspacing.h"

#include "notewindow.h"
#include "richtext/box/richtextbox.h"

namespace {

ctl::RichTextBox *editorBox()
{
    return NoteWindow::instance()->box();
}

ctl::ParaFormat readFormat(std::int32_t &lR)
{
    const ctl::ParaFormat format = editorBox()->paraFormat();
    lR = std::int32_t(format.mask);
    return format;
}

void writeFormat(const ctl::ParaFormat &format, std::int32_t &lR)
{
    lR = editorBox()->setParaFormat(format) ? 1 : 0;
}

void writeField(std::uint32_t mask, std::int32_t ctl::ParaFormat::*field, std::int32_t value,
                std::int32_t &lR)
{
    // A default-built format, in which only the field named by mask carries a value.
    ctl::ParaFormat format;
    format.mask = mask;
    format.*field = value;
    writeFormat(format, lR);
}

} // namespace

std::int32_t LireEspAvant(std::int32_t &lR)
{
    return readFormat(lR).spaceBefore;
}

std::int32_t LireEspApres(std::int32_t &lR)
{
    return readFormat(lR).spaceAfter;
}

void EcrireEspAvant(std::int32_t value, std::int32_t &lR)
{
    writeField(ctl::ParaFormat::SpaceBefore, &ctl::ParaFormat::spaceBefore, value, lR);
}

void EcrireEspApres(std::int32_t value, std::int32_t &lR)
{
    writeField(ctl::ParaFormat::SpaceAfter, &ctl::ParaFormat::spaceAfter, value, lR);
}

std::int32_t LireInterligne(std::int32_t &lR)
{
    const ctl::ParaFormat format = readFormat(lR);
    // The three named rules map to twentieths of a line: single gives 20, one and a half 30,
    // double 40. Any other rule returns lineSpacing as stored, in whatever unit that rule uses.
    switch (format.lineSpacingRule) {
    case ctl::ParaFormat::Single:
        return 20;
    case ctl::ParaFormat::OneAndHalf:
        return 30;
    case ctl::ParaFormat::Double:
        return 40;
    default:
        return format.lineSpacing;
    }
}

void EcrireInterligne(std::int32_t value, std::int32_t &lR)
{
    ctl::ParaFormat format;
    format.mask = ctl::ParaFormat::LineSpacing;
    format.lineSpacing = value;
    // For example, 30 is written as 30 twentieths (one and a half lines) and 240 as an exact
    // height of 240 twips; 100, the highest value in twentieths, is five lines.
    format.lineSpacingRule = value <= 100 ? ctl::ParaFormat::Twentieths : ctl::ParaFormat::Exactly;
    writeFormat(format, lR);
}
