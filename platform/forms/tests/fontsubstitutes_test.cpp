/*
 * Checks the table of design faces against what designFont gives: each design face must come out
 * as its substitute family, installed on the machine, at the requested size times the table's
 * scale and with the bold flag kept, while a face outside the table keeps its name and size.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

#include "forms/fontsubstitutes.h"

TEST(FontSubstitutes, EachDesignFaceIsDrawnByAnInstalledFaceAtItsScaledSize)
{
    ASSERT_FALSE(ctl::fontSubstitutes().empty());
    for (const ctl::FontSubstitute &s : ctl::fontSubstitutes()) {
        SCOPED_TRACE(s.design);
        const QFont font = ctl::designFont(QString::fromLatin1(s.design), 8.25, true);
        // Not a fallback of the font matcher: the face itself is on the machine.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(s.family));
        // For 8.25 points the size is 8.25 times the table's scale, and that scale must lie above
        // 0.5 and at most 1.0.
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25 * s.scale);
        EXPECT_TRUE(font.bold());
        EXPECT_GT(s.scale, 0.5);
        EXPECT_LE(s.scale, 1.0);
    }
}

TEST(FontSubstitutes, NamesMatchWithoutCaseAndOtherFacesStandAsGiven)
{
    // The table lookup ignores case, so tahoma and Tahoma give the same font.
    EXPECT_EQ(ctl::designFont(QStringLiteral("tahoma"), 10), ctl::designFont("Tahoma", 10));
    const QFont other = ctl::designFont(QStringLiteral("Liberation Serif"), 6.75);
    EXPECT_EQ(other.family(), QStringLiteral("Liberation Serif"));
    EXPECT_DOUBLE_EQ(other.pointSizeF(), 6.75);
    EXPECT_FALSE(other.bold());
}
