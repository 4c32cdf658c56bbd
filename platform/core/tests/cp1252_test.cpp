/*
 * Tests the Windows-1252 codec: all 256 bytes survive a decode and re-encode, including the
 * unassigned ones, and characters outside the code page encode as "?".
 */
#include <gtest/gtest.h>

#include "core/cp1252.h"

using namespace ctl;

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252, TheHighBlockAndUnmappableCharacters)
{
    EXPECT_EQ(fromCp1252("\x80\x92\x9c\xe9"), QStringLiteral("€’œé"));
    EXPECT_EQ(toCp1252(u"€’œé"), QByteArray("\x80\x92\x9c\xe9"));
    // U+0100 and the CJK character have no byte in the code page, so each becomes "?".
    EXPECT_EQ(toCp1252(u"a\u0100b\u4e2d"), QByteArray("a?b?"));
    EXPECT_EQ(unicodeToCp1252(0x0100), -1);
    EXPECT_EQ(cp1252ToUnicode(0x81), 0x81); // unassigned bytes keep their value
}
