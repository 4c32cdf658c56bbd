/*
 * Tests the functions that turn a combination table into a rank code, a main author and the
 * various name strings. The tables are built directly with tableOf, without running a name
 * analysis, so each case pins down one table layout.
 */
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <initializer_list>

#include "nameforms.h"

using namespace latin;

namespace {

// A combination table from its rows (marker, epithet, authors; row 0 genus, epithet, authors).
CombinationTable tableOf(std::initializer_list<std::initializer_list<const char16_t *>> rows)
{
    // Rows are counted from 0 and columns from 1. An empty inner list skips its row, and any cell
    // not given keeps the table's default.
    CombinationTable t;
    int row = 0;
    for (const auto &cells : rows) {
        int column = 1;
        for (const char16_t *cell : cells)
            t(row, column++) = QString::fromUtf16(cell);
        ++row;
    }
    return t;
}

} // namespace

// iCalcRangTaxo returns the code and writes into indicator 6 how many digits follow the leading 1,
// which is the depth of the deepest filled level. A level scores 0 when its epithet repeats the
// one above it: "var. alba" under "subsp. alba" gives 110.
TEST(CalcRangTaxo, OneDigitPerLevelDownToTheDeepestFilled)
{
    struct Case {
        CombinationTable table;
        qint16 code;
        qint16 digits;
    };
    const Case cases[] = {
        {tableOf({{u"Rosa", u"canina", u""}}), 1, 0},
        {tableOf({{u"Rosa", u"canina", u""}, {u"subsp.", u"dumalis", u""}}), 11, 1},
        {tableOf({{u"Rosa", u"canina", u""}, {u"subsp.", u"canina", u""}}), 10, 1},
        {tableOf({{u"Rosa", u"canina", u""}, {u"", u"", u""}, {u"var.", u"alba", u""}}), 101, 2},
        {tableOf({{u"Rosa", u"canina", u""}, {u"subsp.", u"alba", u""}, {u"var.", u"alba", u""}}),
         110, 2},
        {tableOf({{u"Rosa", u"canina", u""}, {}, {}, {u"fa.", u"rubra", u""}}), 1001, 3},
        {tableOf({{u"Rosa", u"canina", u""},
                  {u"subsp.", u"a", u""},
                  {u"var.", u"b", u""},
                  {u"fa.", u"c", u""}}),
         1111, 3},
        // The reference epithet is read without its hybrid or cultivar sign.
        {tableOf({{u"Mentha", u"x piperita", u""}, {u"subsp.", u"piperita", u""}}), 10, 1},
        // A cultivar-form binomial is 1001 whatever the rows hold.
        {tableOf({{u"Rosa", u"cv. Peace", u""}, {u"subsp.", u"alba", u""}}), 1001, 3},
        {tableOf({{u"Rosa", u"CV. Peace", u""}}), 1001, 3},
    };
    for (const Case &c : cases) {
        Indicators indicators;
        // Preset to 9 so that the expectation proves the call overwrites it.
        indicators(6) = 9;
        EXPECT_EQ(iCalcRangTaxo(c.table, indicators), c.code);
        EXPECT_EQ(indicators(6), c.digits) << c.code;
    }
}

// The cases expect the author after a parenthesised part or after "ex"/"ex." to be taken, the
// author before "in" to be taken, and a bracket group to be dropped. A cultivar-form binomial and
// a convar row give no author.
TEST(ExtraitAuteurPpal, Cases)
{
    struct Case {
        CombinationTable table;
        const char16_t *nameWithoutAuthors;
        const char16_t *author;
    };
    const Case cases[] = {
        {tableOf({{u"Rosa", u"canina", u"(A.) B."}}), u"Rosa canina", u"B."},
        {tableOf({{u"Rosa", u"canina", u"A. ex B."}}), u"Rosa canina", u"B."},
        {tableOf({{u"Rosa", u"canina", u"A. ex. B."}}), u"Rosa canina", u"B."},
        {tableOf({{u"Rosa", u"canina", u"C. in D."}}), u"Rosa canina", u"C."},
        {tableOf({{u"Rosa", u"canina", u"L. [nom. illeg.]"}}), u"Rosa canina", u"L."},
        // The deepest filled authors cell wins.
        {tableOf({{u"Rosa", u"canina", u"L."}, {u"subsp.", u"dumalis", u"(Bechst.) Schwertschl."}}),
         u"Rosa canina subsp. dumalis", u"Schwertschl."},
        // A quoted cultivar name at the head of the cell is no author.
        {tableOf({{u"Rosa", u"___", u""}, {}, {u"___", u"__", u"'Peace' Meilland"}}),
         u"Rosa ___ ___ __", u"Meilland"},
        {tableOf({{u"Rosa", u"cv. Peace", u"Meilland"}}), u"Rosa cv. Peace", u""},
        {tableOf({{u"Rosa", u"canina", u"L."}, {}, {}, {u"convar.", u"x", u"L."}}),
         u"Rosa canina convar. x", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vExtraitAuteurPpal(c.table, QString::fromUtf16(c.nameWithoutAuthors)),
                  QString::fromUtf16(c.author))
            << QString::fromUtf16(c.nameWithoutAuthors).toStdString();
}

// The table a quoted cultivar with its breeder leaves, with a variety above it.
class QuotedCultivarTable : public ::testing::Test {
protected:
    // Row 1 stays empty. Row 3 holds the placeholders and quoted name that a quoted cultivar
    // leaves, with the breeder after it in the authors cell.
    CombinationTable t = tableOf({{u"Rosa", u"canina", u"L."},
                                  {u"", u"", u""},
                                  {u"var.", u"alba", u"Desv."},
                                  {u"___", u"__", u"'Blue_Moon' Tantau"}});
};

TEST_F(QuotedCultivarTable, NameForms)
{
    // The forms differ in which levels and authors they keep. The complete form keeps every cell,
    // while the "combination" forms keep the binomial and only the deepest filled row.
    EXPECT_EQ(sNomCompletCombi(t), u"Rosa canina L. var. alba Desv. ___ __ 'Blue_Moon' Tantau");
    EXPECT_EQ(sNomSsAutTousRangs(t), u"Rosa canina var. alba ___ __");
    EXPECT_EQ(sNomSsAutCombi(t), u"Rosa canina ___ __ 'Blue_Moon' ");
    EXPECT_EQ(sNomDerAutCombi(t), u"Rosa canina ___ __ 'Blue_Moon' Tantau");
    EXPECT_EQ(sNomCompletDerRang(t), u"Rosa canina L. ___ __ 'Blue_Moon' Tantau");
    EXPECT_EQ(sNomSsAutDerAut(t), u"Rosa canina var. alba ___ __ 'Blue_Moon' Tantau");
    EXPECT_EQ(vDerAuteurCombi(t), u"Tantau");
    EXPECT_EQ(sGenreCombi(t), u"Rosa");
    EXPECT_EQ(sEspeceCombi(t), u"canina");
}

TEST(NameForms, WithoutMarkedLevelTheSpeciesAuthorsServe)
{
    // The padding spaces in the cells do not reach any of the results.
    const CombinationTable t = tableOf({{u" Rosa ", u"canina ", u"L."}});
    EXPECT_EQ(sNomDerAutCombi(t), u"Rosa canina L.");
    EXPECT_EQ(sNomSsAutCombi(t), u"Rosa canina");
    EXPECT_EQ(vDerAuteurCombi(t), u"L.");
    EXPECT_EQ(sGenreCombi(t), u"Rosa");
    EXPECT_EQ(sEspeceCombi(t), u"canina");
}
