/*
 * Tests the rank-marker rules on word arrays shaped as the name analysis leaves them.
 * iNormMarqueurRang scans a word array forward from a given position, rewrites any marker it meets
 * into canonical form and returns the position of the marker or end word it stops on. isRankMarker
 * is checked the way that scan compares words. EspaceApresMarqueur puts a space after a marker
 * glued to the next word.
 */
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <initializer_list>

#include "rankmarkers.h"

using namespace latin;

namespace {

// A word array as the analysis leaves it: the words, then the two end words.
WordArray wordsOf(std::initializer_list<const char16_t *> words)
{
    // Words are placed from position 1, and the end words "fffff-" and "fin-" follow at k + 1 and
    // k + 2.
    WordArray a;
    int k = 0;
    for (const char16_t *w : words)
        a(++k) = QString::fromUtf16(w);
    a(k + 1) = QStringLiteral("fffff-");
    a(k + 2) = QStringLiteral("fin-");
    return a;
}

} // namespace

// Each written form is rewritten in place. "nothoforma" becomes "n-fa" with no dot, "Proles."
// loses its dot, and a bracketed marker keeps its brackets around the canonical form.
TEST(NormMarqueurRang, WrittenFormsBecomeCanonical)
{
    struct Case {
        const char16_t *word, *canonical;
    };
    const Case cases[] = {
        {u"Ssp.", u"subsp."},
        {u"subsp", u"subsp."},
        {u"SSP.", u"subsp."},
        {u"subsp.", u"subsp."},
        {u"nothosubsp.", u"n-subsp."},
        {u"n-ssp.", u"n-subsp."},
        {u"forma", u"fa."},
        {u"VAR", u"var."},
        {u"nothoforma", u"n-fa"},
        {u"n-var", u"n-var."},
        {u"subvar", u"subvar."},
        {u"Proles.", u"proles"},
        {u"nothorace.", u"n-race"},
        {u"convar", u"convar."},
        {u"sublusus", u"sublusus"},
        {u"___", u"___"},
        {u"[var.]", u"[var.]"},
        {u"[var]", u"[var.]"},
        {u"[N-SSP]", u"[n-subsp.]"},
    };
    for (const Case &c : cases) {
        WordArray w = wordsOf({u"Rosa", u"canina", c.word, u"alba"});
        // Scanning from position 1 stops on word 3, the marker, ahead of the end words.
        EXPECT_EQ(iNormMarqueurRang(w, 1), 3) << QString::fromUtf16(c.word).toStdString();
        EXPECT_EQ(w(3), QString::fromUtf16(c.canonical));
    }
}

TEST(NormMarqueurRang, NonMarkersAreLeftAlone)
{
    WordArray w = wordsOf({u"Rosa", u"canina", u"f.", u"alba"});
    // "f." is no marker, so the scan runs on to "fffff-" and leaves the word untouched.
    EXPECT_EQ(iNormMarqueurRang(w, 1), 5); // the end word
    EXPECT_EQ(w(3), u"f.");
    EXPECT_EQ(w(5), u"fffff-");
}

// "cv." and "gr." are rank markers only from word 3 on. At word 2 "Cv." is skipped untouched,
// while "GR." is still lowercased there and the scan goes on past it.
TEST(NormMarqueurRang, CultivarAndGroupMarkersCountFromWordThree)
{
    WordArray w = wordsOf({u"Rosa", u"Cv.", u"Peace", u"CV.", u"Gold"});
    EXPECT_EQ(iNormMarqueurRang(w, 1), 4);
    EXPECT_EQ(w(2), u"Cv."); // at word 2 it belongs to the binomial
    EXPECT_EQ(w(4), u"cv.");

    w = wordsOf({u"Rosa", u"canina", u"x", u"N-CV.", u"Gold"});
    EXPECT_EQ(iNormMarqueurRang(w, 1), 4);
    EXPECT_EQ(w(4), u"n-cv.");

    w = wordsOf({u"Rosa", u"GR.", u"x"});
    EXPECT_EQ(iNormMarqueurRang(w, 1), 4); // rewritten at word 2, not returned
    EXPECT_EQ(w(2), u"gr.");

    w = wordsOf({u"Rosa", u"canina", u"n-gr.", u"x"});
    EXPECT_EQ(iNormMarqueurRang(w, 1), 3);
    EXPECT_EQ(w(3), u"n-gr.");
}

TEST(NormMarqueurRang, BracketedWordWrapsTheEndWord)
{
    WordArray w = wordsOf({u"Rosa", u"[x]", u"canina"});
    // After "[x]" the end word "fffff-" comes back bracketed, and the scan stops on it.
    EXPECT_EQ(iNormMarqueurRang(w, 1), 4);
    EXPECT_EQ(w(4), u"[fffff-]");
    EXPECT_EQ(w(2), u"[x]");
    // The next scan passes the wrapped end word and ends on the last one.
    EXPECT_EQ(iNormMarqueurRang(w, 4), 5);
    EXPECT_EQ(w(5), u"fin-");
}

TEST(NormMarqueurRang, ScansFromTheGivenPositionAndStopsAtEndWords)
{
    // Each scan starts after the given position, so feeding back each result walks the markers in
    // turn: 3, then 5, then the end word at 7. Starting on an end word, in any case, or past the
    // array gives 0.
    WordArray w = wordsOf({u"Rosa", u"canina", u"subsp.", u"a", u"var", u"b"});
    EXPECT_EQ(iNormMarqueurRang(w, 1), 3);
    EXPECT_EQ(iNormMarqueurRang(w, 3), 5);
    EXPECT_EQ(w(5), u"var.");
    EXPECT_EQ(iNormMarqueurRang(w, 5), 7);
    EXPECT_EQ(iNormMarqueurRang(w, 7), 0); // already on an end word
    EXPECT_EQ(iNormMarqueurRang(w, 32), 0);

    w = wordsOf({u"FIN-"});
    EXPECT_EQ(iNormMarqueurRang(w, 1), 0);
}

TEST(IsRankMarker, ComparedAsTheScanCompares)
{
    // The second argument is the word's position. "cv." counts at 3 but not at 2, and neither "f"
    // nor "fffff-" is a marker.
    EXPECT_TRUE(isRankMarker(u"subsp", 2));
    EXPECT_TRUE(isRankMarker(u"VAR", 3));
    EXPECT_TRUE(isRankMarker(u"nothosubsp", 4));
    EXPECT_FALSE(isRankMarker(u"L", 3));
    EXPECT_FALSE(isRankMarker(u"(L", 3));
    EXPECT_FALSE(isRankMarker(u"f", 3));
    EXPECT_FALSE(isRankMarker(u"fffff-", 3));
    EXPECT_FALSE(isRankMarker(u"cv.", 2));
    EXPECT_TRUE(isRankMarker(u"cv.", 3));
}

TEST(EspaceApresMarqueur, Cases)
{
    struct Case {
        const char16_t *text, *marker, *expected;
    };
    // The marker is found regardless of case and written back in the case given. Only the first
    // occurrence counts, so nothing changes when it already has its space, and a later glued one
    // stays. A bracketed occurrence is left alone, a match inside "nothosubsp." or "subvar." still
    // gets its space, and a marker at the end gains a trailing space.
    const Case cases[] = {
        {u"Rosa canina subsp.dumalis", u"subsp.", u"Rosa canina subsp. dumalis"},
        {u"Rosa canina SUBSP.dumalis", u"subsp.", u"Rosa canina subsp. dumalis"},
        {u"Rosa [subsp.] alba", u"subsp.", u"Rosa [subsp.] alba"},
        {u"Rosa [subsp.]alba", u"subsp.", u"Rosa [subsp.]alba"},
        {u"Rosa canina subsp. dumalis subsp.x", u"subsp.", u"Rosa canina subsp. dumalis subsp.x"},
        {u"Rosa canina subsp.x subsp.y", u"subsp.", u"Rosa canina subsp. x subsp.y"},
        {u"Rosa nothosubsp.x", u"subsp.", u"Rosa nothosubsp. x"},
        {u"Rosa canina subvar.x", u"var.", u"Rosa canina subvar. x"},
        {u"Rosa canina var.", u"var.", u"Rosa canina var. "},
        {u"Rosa canina", u"var.", u"Rosa canina"},
    };
    for (const Case &c : cases) {
        QString s = QString::fromUtf16(c.text);
        EspaceApresMarqueur(s, QString::fromUtf16(c.marker));
        EXPECT_EQ(s, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
    }
}
