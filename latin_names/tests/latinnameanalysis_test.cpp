/*
 * Tests run LatinNameAnalysis through AnalyseSiNouveau and read back its AnalysisState: the raw
 * word array, the four combination table rows, the indicators, the rank code, the flags and the
 * name forms. The helpers below flatten that state into '|'-joined or comma-joined text, so one
 * expected string covers a whole array or row. The table-driven cases skip any empty expectation,
 * so a case can pin down only the part it is about. Many tests call the analysis several times on
 * one fixture, so each call also runs against whatever the previous name left behind.
 */
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <QStringList>

#include "latinnameanalysis.h"

using namespace latin;

namespace {

// Lets case tables hold plain char16_t literals and still compare as QString.
QString q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The words up to and including the end word "fin-".
QString wordsOf(const AnalysisState &st)
{
    QStringList words;
    // The word array is indexed from 1. The loop stops after the first "fin-", so words an
    // earlier, longer name left further down never enter the comparison. If no "fin-" turns up,
    // every word up to WordArray::upper is joined.
    for (int i = 1; i <= WordArray::upper; ++i) {
        words << st.vasMotbrut(i);
        if (st.vasMotbrut(i) == u"fin-")
            break;
    }
    return words.join(u'|');
}

QString rowOf(const AnalysisState &st, int row)
{
    // Joins columns 1 to 3 of one table row. Row 0 holds genus, epithet and authors, as in
    // "Rosa|canina|A.". The lower rows hold marker, epithet and authors, as in
    // "subsp.|dumalis|(B.) C.".
    return st.vasCombLin(row, 1) + u'|' + st.vasCombLin(row, 2) + u'|' + st.vasCombLin(row, 3);
}

QString indicatorsOf(const AnalysisState &st)
{
    QStringList values;
    // Joins every indicator value in order. The expectations in this file all list six values, as
    // in "0,0,0,1,1,1".
    for (qint16 v : st.vaiIndic.values())
        values << QString::number(v);
    return values.join(u',');
}

class Analysis : public ::testing::Test {
protected:
    // The name is copied because AnalyseSiNouveau takes it by reference and may rewrite it. The
    // reference it returns is read after the call and shows whatever the next analysis changes.
    const AnalysisState &analyse(const QString &name)
    {
        QString raw = name;
        analysis.AnalyseSiNouveau(raw);
        return analysis.state();
    }
    // Google Test builds a new fixture for each TEST_F, so every test starts with an analysis that
    // holds no previous name.
    LatinNameAnalysis analysis;
};

} // namespace

// One name per case; an empty expectation is not checked.
struct NameCase {
    // Required. Every other field left at its default means that part is not checked.
    const char16_t *name;
    const char16_t *words = u"";
    const char16_t *row0 = u"";
    const char16_t *row1 = u"";
    const char16_t *row2 = u"";
    const char16_t *row3 = u"";
    const char16_t *indicators = u"";
    // A value of -1 skips the rank check. Any value from 0 up is compared with iRangTaxo.
    int rank = -1;
};

TEST_F(Analysis, NamesIntoWordsRowsIndicatorsAndRank)
{
    // The rank code has one digit per level: "Rosa canina var alba" gives 1 for the binomial, 0
    // for the empty subspecies row and 1 for the variety row, so 101. A subspecies that repeats
    // the species epithet scores 0, so "Rosa canina subsp. canina" gives 10. A quoted cultivar
    // goes into row 2 as "___|__|'Peace'", with its marker and epithet cells filled by these
    // placeholders.
    const NameCase cases[] = {
        {u"Rosa canina A. subsp. dumalis (B.) C.",
         u"Rosa|canina|A.|subsp.|dumalis|(B.)|C.|fffff-|fin-", u"Rosa|canina|A.",
         u"subsp.|dumalis|(B.) C.", u"||", u"||", u"0,0,0,1,1,1", 11},
        {u"Rosa canina subsp. canina", u"", u"Rosa|canina|", u"subsp.|canina|", u"", u"", u"", 10},
        {u"Rosa canina var alba", u"Rosa|canina|var.|alba|fffff-|fin-", u"Rosa|canina|", u"||",
         u"var.|alba|", u"||", u"", 101},
        {u"Rosa canina subsp.dumalis", u"Rosa|canina|subsp.|dumalis|fffff-|fin-"},
        {u"Rosa cv. Peace", u"", u"Rosa|cv. Peace|", u"||", u"||", u"||", u"", 1001},
        {u"Rosa 'Peace'", u"Rosa|___|__|'Peace'|fffff-|fin-", u"Rosa|___|", u"||",
         u"___|__|'Peace'", u"||", u"", 101},
        {u"Rosa cv. 'Peace'", u"Rosa|___|__|'Peace'|fffff-|fin-", u"Rosa|___|", u"",
         u"___|__|'Peace'"},
        {u"Rosa 'Blue Moon' Tantau", u"Rosa|___|__|'Blue_Moon'|Tantau|fffff-|fin-", u"", u"",
         u"___|__|'Blue_Moon' Tantau"},
        {u"x-Citrofortunella microcarpa", u"x|Citrofortunella|microcarpa|fffff-|fin-",
         u"x Citrofortunella|microcarpa|"},
        {u"Mentha x piperita A.", u"", u"Mentha|x piperita|A."},
        {u"x Agropogon x littoralis Sm.", u"", u"x Agropogon|x littoralis|Sm."},
        {u"Rosa", u"Rosa|fffff-|fin-", u"Rosa||", u"||", u"||", u"||", u"1,0,1,0,0,0", 1},
        {u"Rosa canina L. var. alba fa. rubra", u"", u"Rosa|canina|L.", u"||", u"var.|alba|",
         u"fa.|rubra|", u"0,0,0,1,2,3", 1011},
        {u"Brassica oleracea convar. capitata", u"", u"Brassica|oleracea|", u"||", u"||",
         u"cv.|capitata|", u"", 1001},
        // "convar " first gains its dot, then becomes "cv.".
        {u"Brassica oleracea convar capitata", u"Brassica|oleracea|cv.|capitata|fffff-|fin-"},
        {u"Rosa cv. \"Peace\" \u00ABGold\u00BB", u"Rosa|___|__|'Peace'|'Gold'|fffff-|fin-"},
        {u"Rosa canina proles alba", u"", u"", u"||", u"||", u"proles|alba|"},
        {u"Rosa canina subsp. a proles b", u"", u"", u"subsp.|a|", u"||", u"proles|b|"},
        // A third marker outside the lowest ranks leaves only its authors.
        {u"Rosa canina subsp. a var. b proles c C.", u"", u"", u"subsp.|a|", u"var.|b|", u"||C."},
        // With four markers the fourth and its words are authors of the third.
        {u"Rosa canina subsp. a var. b fa. c A. subvar. d B.", u"", u"", u"subsp.|a|", u"var.|b|",
         u"fa.|c|A. subvar. d B.", u"0,0,0,1,4,3"},
        // Five markers place none.
        {u"Rosa canina subsp. a var. b fa. c subvar. d race e", u"", u"Rosa|canina|", u"||", u"||",
         u"||", u"0,1,1,0,0,0", 1},
        // A bracketed word makes the scan wrap the end word, which then counts as a marker.
        {u"Rosa sp. [x] canina", u"Rosa|sp.|[x]|canina|[fffff-]|fin-", u"Rosa|sp.|[x] canina",
         u"||", u"||", u"||", u"0,0,0,1,1,0", 1},
        {u"Rosa canina A. [nom. illeg.]", u"", u"Rosa|canina|A."},
    };
    // All cases share one fixture, so each case also checks that a new, different name fully
    // replaces what the previous case left.
    for (const NameCase &c : cases) {
        const AnalysisState &st = analyse(q(c.name));
        const std::string name = q(c.name).toStdString();
        const QString expectedRows[] = {q(c.row0), q(c.row1), q(c.row2), q(c.row3)};
        // The first character is tested, so an empty literal means the word array is not checked.
        if (*c.words) {
            EXPECT_EQ(wordsOf(st), q(c.words)) << name;
        }
        for (int row = 0; row <= 3; ++row) {
            if (!expectedRows[row].isEmpty()) {
                EXPECT_EQ(rowOf(st, row), expectedRows[row]) << name << " row " << row;
            }
        }
        if (*c.indicators) {
            EXPECT_EQ(indicatorsOf(st), q(c.indicators)) << name;
        }
        if (c.rank >= 0) {
            EXPECT_EQ(st.iRangTaxo, c.rank) << name;
        }
    }
}

// The cases expect EstCorrige to be set when the text itself was rewritten: quotes made straight,
// "var" given its dot, a trailing space dropped. A case change or a trailing bracket group does
// not set it. sCrochetsFin holds the cut-off groups, and sNomLatCpltCF puts them back after the
// complete name.
TEST_F(Analysis, CorrectedFlagAndBracketGroups)
{
    struct Case {
        const char16_t *name;
        bool corrected;
        const char16_t *brackets;
        const char16_t *completeWithBrackets;
    };
    const Case cases[] = {
        {u"Rosa canina A. subsp. dumalis (B.) C.", false, u"",
         u"Rosa canina A. subsp. dumalis (B.) C."},
        {u"Rosa canina A. [nom. illeg.]", false, u"[nom. illeg.]", u"Rosa canina A. [nom. illeg.]"},
        {u"Rosa canina [a] [b]", false, u"[a] [b]", u"Rosa canina [a] [b]"},
        {u"rosa CANINA", false, u"", u"rosa canina"},
        {u"Rosa 'Peace'", true, u"", u"Rosa 'Peace'"},
        {u"Rosa canina var alba", true, u"", u"Rosa canina var. alba"},
        {u"Rosa canina ", true, u"", u"Rosa canina"},
    };
    for (const Case &c : cases) {
        const AnalysisState &st = analyse(q(c.name));
        EXPECT_EQ(st.EstCorrige, c.corrected) << q(c.name).toStdString();
        EXPECT_EQ(st.sCrochetsFin, q(c.brackets)) << q(c.name).toStdString();
        EXPECT_EQ(analysis.sNomLatCpltCF(), q(c.completeWithBrackets)) << q(c.name).toStdString();
    }
}

// Indicator 4 is 1 only for the cases whose text ends in a space after a word other than "x",
// "cf." or "cv.". "x " alone and the 4-character "abc " also give 0.
TEST_F(Analysis, TrailingSpaceIndicator)
{
    struct Case {
        const char16_t *name;
        int indicator4;
    };
    const Case cases[] = {
        {u"Rosa canina", 0}, {u"Rosa canina ", 1}, {u"Rosa x ", 0},
        {u"Rosa cf. ", 0},   {u"Rosa cv. ", 0},    {u"Rosa x canina x ", 1},
        {u"x ", 0},          {u"ab ", 1},          {u"abc ", 0}, // a 4-character text
    };
    for (const Case &c : cases)
        EXPECT_EQ(analyse(q(c.name)).vaiIndic(4), c.indicator4) << q(c.name).toStdString();
}

TEST_F(Analysis, CutOffsAndWordLimit)
{
    // Everything from " | " on is cut off before the split, while a '|' with no spaces around it
    // stays inside the word.
    EXPECT_EQ(wordsOf(analyse(u"Rosa canina L. | from the 1902 list"_qs)),
              u"Rosa|canina|L.|fffff-|fin-");
    EXPECT_EQ(analyse(u"Rosa|canina"_qs).vasMotbrut(1), u"Rosa|canina"); // 20 characters or less
    // " - " followed by more text ends the name here, but in "Rosa - x" the dash stays as a word
    // of its own.
    EXPECT_EQ(wordsOf(analyse(u"Rosa canina - wild"_qs)), u"Rosa|canina|fffff-|fin-");
    EXPECT_EQ(wordsOf(analyse(u"Rosa - x"_qs)), u"Rosa|-|x|fffff-|fin-");

    // Thirty words go in. Only 27 stay, followed by the two end words at 28 and 29, and slot 30 is
    // left empty.
    QStringList many;
    for (int i = 1; i <= 30; ++i)
        many << QStringLiteral("w%1").arg(i);
    const AnalysisState &st = analyse(many.join(u' '));
    EXPECT_EQ(st.vasMotbrut(27), u"w27");
    EXPECT_EQ(st.vasMotbrut(28), u"fffff-");
    EXPECT_EQ(st.vasMotbrut(29), u"fin-");
    EXPECT_EQ(st.vasMotbrut(30), u"");
}

TEST_F(Analysis, EmptyGenusKeepsIndicatorsOneAndTwo)
{
    // "Rosa" is analysed first so that the indicators already hold values. The name with an empty
    // genus then leaves the same "1,0,1,0,0,0", which keeps the first two indicators from the
    // previous name.
    analyse(u"Rosa"_qs);
    const AnalysisState &st = analyse(u"fin- canina"_qs);
    EXPECT_EQ(st.vasCombLin(0, 1), u"");
    EXPECT_EQ(indicatorsOf(st), u"1,0,1,0,0,0");
}

// A first word that is an end word, in any case, ends the name at word 1.
TEST_F(Analysis, FirstWordThatIsAnEndWord)
{
    // Each of these names ends at word 1: no genus, no authors, indicator 5 at 0 and rank 1,
    // whether the end word is "fin-" or "fffff-" and in whatever case.
    for (const char16_t *name : {u"fin- canina L.", u"FIN- canina", u"fffff- canina L.",
                                 u"Fffff- canina subsp. alba", u"fin-", u"fffff-"}) {
        const AnalysisState &st = analyse(q(name));
        EXPECT_EQ(st.vasCombLin(0, 1), u"") << q(name).toStdString();
        EXPECT_EQ(st.vaiIndic(5), 0) << q(name).toStdString();
        EXPECT_EQ(st.vasCombLin(0, 3), u"") << q(name).toStdString();
        EXPECT_EQ(st.iRangTaxo, 1) << q(name).toStdString();
    }
    // With "fffff-" first, the following word still lands in the epithet cell.
    EXPECT_EQ(analyse(u"fffff- canina L."_qs).vasCombLin(0, 2), u"canina");
}

// Only a rank marker is cut off at its dot: author abbreviations keep theirs.
TEST_F(Analysis, DotSplitOnlyForRankMarkers)
{
    // Each case expects only a rank marker glued to its epithet to be split after its dot, as
    // "ssp.dumalis" becomes "subsp." and "dumalis". "L.f." and "(L.)" stay whole.
    struct Case {
        const char16_t *name, *words;
    };
    const Case cases[] = {
        {u"Rosa canina (L.) Mill.", u"Rosa|canina|(L.)|Mill.|fffff-|fin-"},
        {u"Rosa canina L.f.", u"Rosa|canina|L.f.|fffff-|fin-"},
        {u"Rosa canina L.f. var. alba", u"Rosa|canina|L.f.|var.|alba|fffff-|fin-"},
        {u"Rosa ssp.dumalis", u"Rosa|subsp.|dumalis|fffff-|fin-"},
        {u"Rosa canina ssp.dumalis", u"Rosa|canina|subsp.|dumalis|fffff-|fin-"},
        {u"Rosa canina L. ssp.dumalis", u"Rosa|canina|L.|subsp.|dumalis|fffff-|fin-"},
        {u"Rosa var.alba var. rubra", u"Rosa|var.|alba|var.|rubra|fffff-|fin-"},
        {u"Rosa canina var.alba", u"Rosa|canina|var.|alba|fffff-|fin-"},
        {u"Rosa canina subsp.dumalis", u"Rosa|canina|subsp.|dumalis|fffff-|fin-"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wordsOf(analyse(q(c.name))), q(c.words)) << q(c.name).toStdString();
    // The parenthesised author stays in the authors cell, but the main author drops it and keeps
    // only "Mill.".
    analyse(u"Rosa canina (L.) Mill."_qs);
    EXPECT_EQ(analysis.state().vasCombLin(0, 3), u"(L.) Mill.");
    EXPECT_EQ(analysis.sAuteurPpal(), u"Mill.");
}

TEST_F(Analysis, QuotedParts)
{
    // Each case gives row 2, the last author and the name without authors. Curly and double quotes
    // become straight single quotes. A space inside the quotes becomes "_" in the table and a
    // space again in the name forms.
    struct Case {
        const char16_t *name, *row2, *lastAuthor, *withoutAuthors;
    };
    const Case cases[] = {
        {u"Rosa \u2018Peace\u2019 Smith", u"___|__|'Peace' Smith", u"Smith", u"Rosa 'Peace'"},
        {u"Rosa \u201CPeace\u201D Smith", u"___|__|'Peace' Smith", u"Smith", u"Rosa 'Peace'"},
        {u"Rosa \u2018Peace\u2019", u"___|__|'Peace'", u"", u"Rosa 'Peace'"},
        {u"Rosa 'Blue Moon' Tantau", u"___|__|'Blue_Moon' Tantau", u"Tantau", u"Rosa 'Blue Moon'"},
        // A right mark closes only what a left mark opened.
        {u"Rosa 'Peace\u2019 Smith", u"___|__|'Peace\u2019_Smith", u"'Peace\u2019 Smith", u"Rosa"},
        // Only the first quoted part opens.
        {u"Rosa 'A' 'B'", u"___|__|'A' 'B'", u"'B'", u"Rosa 'A'"},
        // A quote after a one-letter word never opens.
        {u"Rosa x 'Peace'", u"||", u"", u"Rosa x 'peace'"},
    };
    for (const Case &c : cases) {
        const AnalysisState &st = analyse(q(c.name));
        EXPECT_EQ(rowOf(st, 2), q(c.row2)) << q(c.name).toStdString();
        EXPECT_EQ(analysis.sDerAuteur(), q(c.lastAuthor)) << q(c.name).toStdString();
        EXPECT_EQ(analysis.sNomLatSsAut(), q(c.withoutAuthors)) << q(c.name).toStdString();
    }
}

// Characters outside Windows-1252 are classified as "?" but kept in the text.
TEST_F(Analysis, CharactersOutsideTheCodePageAreKept)
{
    // Neither the unusual letters nor the CJK character count as a correction, and both reach the
    // authors cell and the complete name unchanged.
    const AnalysisState &st = analyse(u"Rosa canina \u0141ukasz \u4E2D"_qs);
    EXPECT_EQ(st.vasCombLin(0, 3), u"\u0141ukasz \u4E2D");
    EXPECT_EQ(analysis.sNomLatComplet(), u"Rosa canina \u0141ukasz \u4E2D");
    EXPECT_FALSE(st.EstCorrige);
}

// One name yields every form. The cases expect the "without authors" forms to drop authors at all
// levels, the "last author" forms to keep only the deepest level's authors, and only sNomLatCpltCF
// to restore the trailing bracket group.
TEST_F(Analysis, NameForms)
{
    analyse(u"Rosa canina L. subsp. dumalis (Bechst.) Schwertschl. [nom. inval.]"_qs);
    EXPECT_EQ(analysis.sNomLatSsAut(), u"Rosa canina subsp. dumalis");
    EXPECT_EQ(analysis.sNomLatDerAut(), u"Rosa canina subsp. dumalis (Bechst.) Schwertschl.");
    EXPECT_EQ(analysis.sNomLatAutPpal(), u"Rosa canina subsp. dumalis Schwertschl.");
    EXPECT_EQ(analysis.sDerAuteur(), u"(Bechst.) Schwertschl.");
    EXPECT_EQ(analysis.sAuteurPpal(), u"Schwertschl.");
    EXPECT_EQ(analysis.sNomLatComplet(), u"Rosa canina L. subsp. dumalis (Bechst.) Schwertschl.");
    EXPECT_EQ(analysis.sNomLatCpltCF(),
              u"Rosa canina L. subsp. dumalis (Bechst.) Schwertschl. [nom. inval.]");
    EXPECT_EQ(analysis.sGenre(), u"Rosa");
    EXPECT_EQ(analysis.sEspece(), u"canina");
}

TEST_F(Analysis, CacheAnalysesEachNameOnce)
{
    // A null name gives no analysis: the caller's text stays empty and there is no genus.
    QString name = QString();
    analysis.AnalyseSiNouveau(name);
    EXPECT_EQ(name, u"");
    EXPECT_EQ(analysis.sGenre(), u"");

    name = u"Rosa canina"_qs;
    analysis.AnalyseSiNouveau(name);
    // The flags are set by hand so that the calls below show whether a later analysis kept or
    // reset them.
    analysis.setEstErreur(true);
    analysis.setEstCorrige(true);

    // Case aside the same name: nothing changes, the caller keeps its text.
    name = u"ROSA CANINA"_qs;
    // The cache compares names regardless of case, so the uppercase form counts as the same name:
    // the caller's text and both flags are left as they were.
    analysis.AnalyseSiNouveau(name);
    EXPECT_EQ(name, u"ROSA CANINA");
    EXPECT_TRUE(analysis.state().EstErreur);
    EXPECT_TRUE(analysis.state().EstCorrige);

    // An empty name hands the last one back.
    name.clear();
    analysis.AnalyseSiNouveau(name);
    EXPECT_EQ(name, u"Rosa canina");
    EXPECT_TRUE(analysis.state().EstErreur);

    // A new name is normalised, and the next analysis clears the error flag.
    name = u"Rosa  canina  L. "_qs;
    // Runs of spaces collapse to one in the caller's text, but the trailing space stays there,
    // while the authors cell holds only "L.".
    analysis.AnalyseSiNouveau(name);
    EXPECT_EQ(name, u"Rosa canina L. ");
    EXPECT_FALSE(analysis.state().EstErreur);
    EXPECT_EQ(analysis.state().vasCombLin(0, 3), u"L.");
}

TEST_F(Analysis, GraftChimaeraSignStaysGlued)
{
    // The graft sign and its genus are joined by "_" in the caller's text and in the genus. The
    // display forms turn the "_" back into a space.
    QString name = u"+ Crataegomespilus dardarii"_qs;
    analysis.AnalyseSiNouveau(name);
    EXPECT_EQ(name, u"+_Crataegomespilus dardarii");
    EXPECT_EQ(analysis.sGenre(), u"+_Crataegomespilus");
    EXPECT_EQ(analysis.sNomLatSsAut(), u"+ Crataegomespilus dardarii");
    EXPECT_EQ(analysis.sNomLatComplet(), u"+ Crataegomespilus dardarii");
}

TEST_F(Analysis, WorkingTextLimit)
{
    // The limit holds after the cut-offs and marker rewrites: "var " grows by one.
    const QString fits = u"Rosa var "_qs + QString(32767 - 10, u'a');
    analyse(fits);
    EXPECT_EQ(analysis.state().vasCombLin(2, 1), u"var.");

    // 32,767 characters as given, one more once "var " has become "var. ".
    QString tooLong = u"Rosa var "_qs + QString(32767 - 9, u'a');
    // A previous analysis with the bracket group "[x]" lets the checks below show what the failed
    // call clears: the corrected flag and the bracket groups. The table and the cached raw name
    // stay from "Rosa [x]".
    analyse(u"Rosa [x]"_qs);
    EXPECT_THROW(analysis.AnalyseSiNouveau(tooLong), WorkingTextTooLong);
    const AnalysisState &st = analysis.state();
    EXPECT_FALSE(st.EstCorrige);
    EXPECT_EQ(st.sCrochetsFin, u"");
    EXPECT_EQ(st.vasCombLin(0, 1), u"Rosa"); // the rest is unchanged
    EXPECT_EQ(st.cachedRawName, u"Rosa [x]");
    // Not cached: the same name fails again instead of answering the previous name's results.
    EXPECT_THROW(analysis.AnalyseSiNouveau(tooLong), WorkingTextTooLong);
}
