#include <gtest/gtest.h>

#include "qstringprinter.h"

#include "textcompare.h"

using namespace latin;

// Positions found case aside are used on the original text, so case mapping must keep every
// character in its place, also for letters whose full lower case has two characters.
TEST(TextCompare, CaseMappingKeepsPositions)
{
    const QString text = QStringLiteral("\u0130STANBUL subsp. ALBA");
    EXPECT_EQ(lower(text).size(), text.size());
    EXPECT_EQ(findText(text, u"SUBSP."), text.indexOf(u"subsp."));
    EXPECT_EQ(findText(text, u"alba"), 16);
}

TEST(TextCompare, ReplaceActsOnEveryOccurrenceAndNeverRescans)
{
    struct Case {
        const char16_t *text, *what, *by, *expected;
    };
    const Case cases[] = {
        {u"Rosa VAR alba var rubra", u"var ", u"var. ", u"Rosa var. alba var. rubra"},
        {u"subvar alba", u"var ", u"var. ", u"subvar. alba"},
        {u"aaaa", u"aa", u"a", u"aa"},
        {u"none here", u"xyz", u"q", u"none here"},
    };
    for (const Case &c : cases) {
        QString s = QString::fromUtf16(c.text);
        replaceText(s, QStringView(c.what), QStringView(c.by));
        EXPECT_EQ(s, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(TextCompare, TrimRemovesSpacesOnly)
{
    EXPECT_EQ(trimSpaces(u"  a b  "), u"a b");
    EXPECT_EQ(trimSpaces(u"\u00A0a\t"), u"\u00A0a\t");
    EXPECT_TRUE(isBlank(u"   "));
}
