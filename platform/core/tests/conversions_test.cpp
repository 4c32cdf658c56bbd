/*
 * Tests the conversions: halves round to even while intFloor rounds down, and checked widths raise
 * 6 beyond their bits and 13 for non-numbers. intDivide rounds and truncates and reports 11 and 6,
 * colours follow the 0x00BBGGRR packing and the palette, and twips follow the primary screen's
 * DPI. errorNumber gives the number of the automation error its lambda raises.
 */
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>

#include "errornumber.h"

#include "core/automationerror.h"
#include "core/conversions.h"

using namespace ctl;

TEST(Conversions, WholeNumbersRoundHalfToEvenAndFloor)
{
    struct Case {
        double in, rounded, floored;
    };
    // -0.0 compares equal to 0.0, so the sign of the rounded -0.5 is not checked.
    const Case cases[] = {{2.5, 2, 2},  {3.5, 4, 3},  {-2.5, -2, -3},  {-3.5, -4, -4},
                          {0.49, 0, 0}, {1.51, 2, 1}, {-0.5, -0.0, -1}};
    for (const Case &c : cases) {
        EXPECT_EQ(roundHalfEven(c.in), c.rounded) << c.in;
        EXPECT_EQ(intFloor(c.in), c.floored) << c.in;
    }
}

TEST(Conversions, CheckedWidths)
{
    EXPECT_EQ(toInt16(32767.4), 32767);
    EXPECT_EQ(toInt16(-32768.5), -32768); // -32768 is even
    EXPECT_EQ(errorNumber([] { toInt16(32767.5); }), 6);
    EXPECT_EQ(errorNumber([] { toInt16(-32769.0); }), 6);
    EXPECT_EQ(toInt32(2147483647.0), 2147483647);
    EXPECT_EQ(errorNumber([] { toInt32(2147483648.0); }), 6);
    EXPECT_EQ(errorNumber([] { toInt32(std::nan("")); }), 6);
    EXPECT_EQ(toInt16(QVariant(QStringLiteral(" 12 "))), 12);
    // "2,5" is read as 2.5 after the comma is replaced, then rounds to the even 2.
    EXPECT_EQ(toInt16(QVariant(QStringLiteral("2,5"))), 2);
    EXPECT_EQ(errorNumber([] { toInt16(QVariant(QStringLiteral("douze"))); }), 13);
    // A missing argument is not a number, so the conversion raises 13.
    EXPECT_EQ(errorNumber([] { toInt16(QVariant()); }), 13);
    EXPECT_EQ(toInt16(QVariant(true)), -1);
}

TEST(Conversions, TruncatingDivision)
{
    EXPECT_EQ(intDivide(7, 2), 3);
    EXPECT_EQ(intDivide(-7, 2), -3);
    EXPECT_EQ(intDivide(7.5, 2), 4); // 7.5 rounds to 8 before dividing
    // The divisor 0.4 rounds to 0, which gives error 11.
    EXPECT_EQ(errorNumber([] { intDivide(1, 0.4); }), 11);
    // The quotient 2147483648 leaves 32 bits.
    EXPECT_EQ(errorNumber([] { intDivide(-2147483648.0, -1); }), 6);
}

TEST(Conversions, Colours)
{
    EXPECT_EQ(colorFromOle(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorFromOle(0xFF8040), QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(oleFromColor(QColor(0x40, 0x80, 0xFF)), 0xFF8040u);
    EXPECT_TRUE(isSystemColor(0x8000000F));
    // Index 15 has no case of its own and falls to the button face.
    EXPECT_EQ(colorFromOle(0x8000000F), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(colorFromOle(0x80000005), QGuiApplication::palette().color(QPalette::Base));
}

TEST(Conversions, TwipsAtTheScreensResolution)
{
    // The expected value is computed from the same screen, so the test holds at any DPI.
    const double perPixel = 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    EXPECT_DOUBLE_EQ(twipsPerPixelX(), perPixel);
    EXPECT_EQ(pixelsFromTwipsX(1440), int(std::nearbyint(1440 / perPixel)));
    EXPECT_DOUBLE_EQ(twipsFromPixelsX(10), 10 * perPixel);
}
