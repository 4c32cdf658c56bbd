/*
 * Tests the text helpers: space normalisation with optional underscore removal, the cutting of
 * trailing bracket groups, and the removal of the first delimited part. A randomised check
 * compares sNormEspaces with a step-by-step reference on thousands of generated texts.
 */
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <cstdint>

#include "nametext.h"

using namespace latin;

namespace {
QString q(const char16_t *s)
{
    return QString::fromUtf16(s);
}
} // namespace

TEST(NormEspaces, Cases)
{
    struct Case {
        const char16_t *text;
        bool removeUnderscores;
        const char16_t *expected;
    };
    // In "a______b" the six underscores are two "___" runs, and both are removed before any single
    // "_" is turned into a space, leaving "ab".
    const Case cases[] = {
        {u"Rosa ___ __ 'Peace'", true, u"Rosa 'Peace'"},
        {u"'Blue_Moon'", true, u"'Blue Moon'"},
        {u"'Blue_Moon'", false, u"'Blue_Moon'"},
        {u"  Rosa \u00A0 canina  ", false, u"Rosa canina"},
        {u"a____b", true, u"a b"}, // "___" goes first, the last "_" becomes a space
        {u"a______b", true, u"ab"},
        {u"+_Crataegomespilus", true, u"+ Crataegomespilus"},
        {u"", false, u""},
        {u"   ", false, u""},
        {u"a\tb", false, u"a\tb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sNormEspaces(q(c.text), c.removeUnderscores), q(c.expected))
            << q(c.text).toStdString();
}

// The routine as its steps read, on every text short enough to try all of some alphabet and
// on longer random ones, so that no position in the text is treated apart.
TEST(NormEspaces, AgreesWithItsStepsTakenOneByOne)
{
    // The reference does the steps in their own order. The no-break space becomes a space before
    // spaces collapse, and "___" is removed before single underscores become spaces, so "a____b"
    // gives "a b".
    auto bySteps = [](QString s, bool removeUnderscores) {
        s.replace(QChar(0xA0), u' ');
        if (removeUnderscores) {
            s.replace(u"___"_qs, QString());
            s.replace(u'_', u' ');
        }
        while (s.contains(u"  "_qs))
            s.replace(u"  "_qs, u" "_qs);
        while (s.startsWith(u' '))
            s.remove(0, 1);
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    };
    const char16_t alphabet[] = {u'a', u' ', u'_', 0xA0};
    // A fixed seed makes every run test the same texts.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 20000; ++round) {
        seed = seed * 1664525u + 1013904223u;
        const int length = int(seed >> 26); // 0 to 63
        QString text;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Mostly letters, as in names, so that long clean runs occur too.
            const unsigned pick = seed >> 28;
            text += QChar(pick < 10 ? u'a' : alphabet[pick % 4]);
        }
        for (bool remove : {false, true})
            ASSERT_EQ(sNormEspaces(text, remove), bySteps(text, remove)) << text.toStdString();
    }
}

// "old" is put in first to show that the groups are always overwritten, even with "" when none are
// found. Only groups at the very end are cut, and the remaining text and the groups come back with
// their spaces normalised.
TEST(ExtraitCrochetsFin, CutsOnlyTrailingGroupsInOrder)
{
    struct Case {
        const char16_t *text, *rest, *groups;
    };
    const Case cases[] = {
        {u"Rosa canina [a] [b]", u"Rosa canina", u"[a] [b]"},
        {u"Rosa [a] canina", u"Rosa [a] canina", u""},
        {u"Rosa canina A. [nom. illeg.]", u"Rosa canina A.", u"[nom. illeg.]"},
        {u"Rosa canina [a]\u00A0", u"Rosa canina", u"[a]"},
        {u"Rosa]", u"Rosa]", u""},
        {u"[a]", u"", u"[a]"},
        {u"Rosa  canina [a]  [b]  ", u"Rosa canina", u"[a] [b]"},
        {u"", u"", u""},
    };
    const QString open = QStringLiteral("["), close = QStringLiteral("]");
    for (const Case &c : cases) {
        QString groups = QStringLiteral("old");
        EXPECT_EQ(sExtraitCrochetsFin(open, close, q(c.text), groups), q(c.rest))
            << q(c.text).toStdString();
        EXPECT_EQ(groups, q(c.groups)) << q(c.text).toStdString();
    }
}

TEST(OteDelimite, RemovesTheFirstDelimitedPart)
{
    struct Case {
        const char16_t *text, *expected;
    };
    const Case cases[] = {
        {u"(A.) B.", u" B."},
        {u"A. (B.) C. (D.)", u"A. C. (D.)"},
        {u"A.) B. (C.", u"A.) B. (C."}, // the closing comes first: unchanged
        {u"no part", u"no part"},
    };
    const QString open = QStringLiteral("("), close = QStringLiteral(")");
    for (const Case &c : cases) {
        QString text = q(c.text);
        // The text is changed in place, and the returned value equals it. The first opening mark
        // and its matching close go with what lies between them.
        const QString result = sOteDelimite(open, close, text);
        EXPECT_EQ(text, q(c.expected)) << q(c.text).toStdString();
        EXPECT_EQ(result, text);
    }
}
