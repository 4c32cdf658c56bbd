#pragma once

#include <cstdint>

// The steps of the paragraph window's spinners: indents and margins move by 150 twips from a
// value first snapped to that grid.

// The nearest multiple k * Delta (k from 0 to 251), halfway going up. Values under -Delta/2, or
// from 251 * Delta + Delta/2 on, are returned as they are (-135 stays -135).
std::int32_t CorrValIndent(std::int32_t value, std::int16_t Delta);

// The first line's indent one step left (down) or right (up), at least 0 left.
std::int32_t leftIndentStep(std::int32_t indent, bool up);
// The right indent one step smaller (up, at least 0) or larger (down, at most the box's width).
std::int32_t rightIndentStep(std::int32_t rightIndent, bool up, double boxWidth);
// The wrap width one step larger (up) or smaller (down, at least 150). An automatic width (0)
// steps from the box's width.
float rightMarginStep(float rightMargin, bool up, double boxWidth);

// What the first-line steps need of the text box: the selection's first-line indent and the
// following lines' offset from it, which a box may round when it keeps them.
class IndentBox {
public:
    virtual ~IndentBox() = default;
    virtual std::int32_t indent() = 0;
    virtual void setIndent(std::int32_t twips) = 0;
    virtual std::int32_t hangingIndent() = 0;
    virtual void setHangingIndent(std::int32_t twips) = 0;
};

// Moves the first line one step left (DecalLigne1Moins) or right (DecalLigne1Plus) while the
// following lines keep their place. Each value the box keeps otherwise than asked is asked again
// with the difference added: the indent up to 5 times until within 16 twips, then the offset up
// to 9 times until within 8 twips, 16 from the 4th try. A step out of 16 bits is error 6, before
// anything changes; from the offset on, what fails is passed over.
void DecalLigne1Moins(IndentBox &box);
void DecalLigne1Plus(IndentBox &box);
