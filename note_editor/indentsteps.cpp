/*
 * Computes steps for paragraph indents and margins in an indent box, snapping each value to the
 * nearest multiple of a 150-unit step with CorrValIndent before moving it one step. The first-line
 * routines set the box's indent and then its hanging indent. They read each value back and retry
 * with the measured shortfall, because the box can store a value other than the one asked for. The
 * hanging indent is recomputed so that the lines after the first keep their place.
 */
#include "indentsteps.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/automationerror.h"
#include "core/conversions.h"

namespace {

// One indent step: every routine moves indents and margins by this amount.
constexpr std::int32_t kStep = 150;

std::int16_t as16(std::int64_t value)
{
    // A value outside the 16-bit range raises automation error 6 instead of wrapping.
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        ctl::raiseError(6);
    return std::int16_t(value);
}

template <typename F> void passOver(F &&step)
{
    // Swallows an automation error, so one refused attempt does not end the retry loop.
    try {
        step();
    } catch (const ctl::AutomationError &) {
    }
}

void firstLineStep(IndentBox &box, int direction)
{
    // Both current values are snapped first: a first-line indent of 290 counts as 300, so the
    // target is 450 or 150.
    const std::int16_t H = as16(CorrValIndent(box.hangingIndent(), kStep));
    const std::int16_t I = as16(CorrValIndent(box.indent(), kStep));
    const std::int16_t T = as16(std::int64_t(I) + direction * kStep);

    std::int32_t c = 0;
    // Asking for 300 and getting 270 leaves c = 30, so the next try asks for 330; there are up to
    // five tries, stopping once within 16.
    for (int attempt = 0; attempt < 5; ++attempt) {
        box.setIndent(T + c);
        c = T - box.indent();
        if (std::abs(c) <= 16)
            break;
    }
    // B is where the lines after the first stood. With I 300, H 150 and a new indent of 150, G is
    // 300, so those lines stay at 450.
    const std::int32_t B = std::int32_t(I) + H;
    const std::int32_t G = B - box.indent();

    std::int32_t d = 0;
    std::int32_t tolerance = 8;
    // Up to nine tries: the tolerance is 8 for the first three and 16 from the fourth on, and a
    // failing set or read is passed over.
    for (int attempt = 1; attempt <= 9; ++attempt) {
        passOver([&] { box.setHangingIndent(G + d); });
        passOver([&] { d = G - box.hangingIndent(); });
        if (attempt >= 4)
            tolerance = 16;
        if (std::abs(d) <= tolerance)
            break;
    }
}

} // namespace

std::int32_t CorrValIndent(std::int32_t value, std::int16_t Delta)
{
    // Half the step, rounded half to even: 150 gives 75.
    const auto h = std::int64_t(ctl::roundHalfEven(double(Delta) / 2));
    // Only multiples from 0 to 251 steps are tried. With a step of 150, 224 snaps to 150 and 225
    // to 300, while a value below -75, or at least 37725, comes back unchanged.
    for (std::int64_t k = 0; k <= 251; ++k) {
        const std::int64_t multiple = k * Delta;
        if (multiple - h <= value && value < multiple + h)
            return std::int32_t(multiple);
    }
    return value;
}

std::int32_t leftIndentStep(std::int32_t indent, bool up)
{
    const std::int32_t v = CorrValIndent(indent, kStep);
    if (up)
        return v + kStep;
    // Snaps, then moves one step, not going below 0: 310 up gives 450, and 100 down gives 0.
    return v < kStep ? 0 : v - kStep;
}

std::int32_t rightIndentStep(std::int32_t rightIndent, bool up, double boxWidth)
{
    const std::int32_t b = CorrValIndent(rightIndent, kStep);
    // Up moves the right indent in and down moves it out, capped at the box width: 300 down gives
    // 450, or 400 when the box is 400 wide.
    if (up)
        return b < kStep ? 0 : b - kStep;
    const std::int32_t c = b + kStep;
    return boxWidth < c ? ctl::toInt32(boxWidth) : c;
}

float rightMarginStep(float rightMargin, bool up, double boxWidth)
{
    const std::int32_t a = ctl::toInt32(double(rightMargin));
    // A zero margin stands for the box width, which then moves one step.
    if (a == 0)
        return float(ctl::toInt32(up ? boxWidth + kStep : boxWidth - kStep));
    if (up)
        return rightMargin + kStep;
    // Up adds a step without snapping. Down snaps and then subtracts a step, not going below one
    // step: 400 gives 300, and 200 gives 150.
    const std::int32_t s = CorrValIndent(a, kStep) - kStep;
    return float(s < kStep ? kStep : s);
}

// Moves the first line one step left while the other lines keep their place.
void DecalLigne1Moins(IndentBox &box)
{
    firstLineStep(box, -1);
}

// Moves the first line one step right while the other lines keep their place.
void DecalLigne1Plus(IndentBox &box)
{
    firstLineStep(box, 1);
}
