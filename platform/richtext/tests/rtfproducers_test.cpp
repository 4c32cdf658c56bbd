// Documents as other word processors write them (WordPad, Word, LibreOffice, TextEdit), each
// with its producer's usual control words: they load with their text complete and in order, and
// with their paragraphs, indents, tab stops, fonts, sizes, styles and colours.

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <functional>
#include <gtest/gtest.h>

#include "documentdump.h"
#include "richtext/rtfwriter.h"
#include "richtext/textformats.h"

using namespace ctl;

namespace {

// What one run of a producer's document must carry.
struct RunCheck {
    // Block number in the loaded document. The run's text is looked up inside that block, and the
    // character checked is the first one of its first match.
    int paragraph;
    QString text;
    QString family;
    // Expected size in points, compared exactly with the format's point size.
    qreal points;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = QColor(); // invalid: automatic
};

// Expected block format of one paragraph, in the order index, left, right, first-line indent,
// tabs, alignment, list style. So {1, 720, 360} means paragraph 1 with 720 twips left and 360
// right. Omitted fields expect no indent, no tab stops, left alignment and no list.
struct Paragraph {
    int index;
    int left = 0;
    int right = 0;
    // In list items this is negative: -360 with a 720 left indent puts the first line a quarter
    // inch left of the rest.
    int first = 0;
    // Compared as a whole list with tabStops(f), so the order, kind and leader of every stop must
    // match.
    QList<TabStop> tabs = {};
    Qt::Alignment alignment = Qt::AlignLeft;
    QTextListFormat::Style list = QTextListFormat::ListStyleUndefined;
};

// One producer's file: its expected plain text paragraph by paragraph, then the paragraphs and
// runs to inspect. Paragraphs left out of formats get no format check.
struct ProducerCase {
    const char *file;
    QStringList paragraphs;
    QList<Paragraph> formats;
    QList<RunCheck> runs;
};
// Lets gtest name a failing case by its file instead of dumping the struct's bytes.
void PrintTo(const ProducerCase &c, std::ostream *os)
{
    *os << c.file;
}

// Reads a file from the RTF_TEST_DATA directory. A file that cannot be opened is recorded as a
// failure, but the test goes on with whatever readAll gives back.
QByteArray load(const char *file)
{
    QFile f(QStringLiteral(RTF_TEST_DATA "/%1").arg(QLatin1String(file)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return f.readAll();
}

// Short names keep the tab stop tables in the cases readable: position, then kind, then leader.
constexpr auto L = TabStop::Kind::Left;
constexpr auto C = TabStop::Kind::Center;
constexpr auto R = TabStop::Kind::Right;
constexpr auto D = TabStop::Kind::Decimal;
constexpr auto Dots = TabStop::Leader::Dots;
constexpr auto None = TabStop::Leader::None;
const QColor kRed(255, 0, 0);

class Producer : public testing::TestWithParam<ProducerCase> {};

TEST_P(Producer, loadsTextAndFormats)
{
    const ProducerCase &c = GetParam();
    const auto d = test::readRtf(load(c.file));
    // The expected paragraphs joined by newlines must equal the whole plain text, so a missing,
    // extra or reordered paragraph fails here. Both sides are made std::string so a mismatch
    // prints them in full.
    EXPECT_EQ(test::plainText(*d).toStdString(), c.paragraphs.join('\n').toStdString());

    for (const Paragraph &p : c.formats) {
        // Tags each failure with the paragraph number being checked.
        SCOPED_TRACE(p.index);
        const QTextBlock b = d->findBlockByNumber(p.index);
        const QTextBlockFormat f = b.blockFormat();
        // Indents are read back in twips through blockTwips, matching the twip values written in
        // the cases.
        EXPECT_EQ(blockTwips(f, TextProperty::LeftIndentTwips), p.left);
        EXPECT_EQ(blockTwips(f, TextProperty::RightIndentTwips), p.right);
        EXPECT_EQ(blockTwips(f, TextProperty::FirstLineIndentTwips), p.first);
        EXPECT_EQ(tabStops(f), p.tabs);
        // Only the horizontal bits are compared, so a vertical flag on the block does not fail the
        // check.
        EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, p.alignment);
        // A block outside any list must expect ListStyleUndefined; a listed block is compared by
        // its list's style.
        EXPECT_EQ(b.textList() ? b.textList()->format().style()
                               : QTextListFormat::ListStyleUndefined,
                  p.list);
    }
    for (const RunCheck &r : c.runs) {
        SCOPED_TRACE(r.text.toStdString());
        const QTextBlock b = d->findBlockByNumber(r.paragraph);
        // The first occurrence is used, so a run's text should be unique within its block.
        const int at = b.text().indexOf(r.text);
        // ASSERT ends the test here, since a missing run leaves no position to read a format from.
        ASSERT_GE(at, 0);
        QTextCursor cursor(b);
        // QTextCursor::charFormat gives the format of the character before the cursor, so at + 1
        // inspects the first character of the match. For "gras" in paragraph 0 of wordpad.rtf, at
        // is 27 and the cursor sits at block position + 28, after the g.
        cursor.setPosition(b.position() + at + 1);
        const QTextCharFormat f = cursor.charFormat();
        // Only the first family is compared; an empty family list yields an empty string through
        // value(0).
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), r.family);
        EXPECT_EQ(f.fontPointSize(), r.points);
        // Bold means exactly QFont::Bold weight; any other weight counts as not bold.
        EXPECT_EQ(f.fontWeight() == QFont::Bold, r.bold);
        EXPECT_EQ(f.fontItalic(), r.italic);
        EXPECT_EQ(f.fontUnderline(), r.underline);
        // A run without a foreground brush yields an invalid QColor, matching a case that leaves
        // color at its default.
        EXPECT_EQ(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(),
                  r.color);
    }

    // What we write of it reads back the same.
    EXPECT_EQ(test::dumpDocument(*test::readRtf(RtfWriter::write(d.get()))),
              test::dumpDocument(*d));
}

// Each case lists every paragraph of its file in order, but checks formats and runs only for
// chosen ones. In word.rtf, paragraph 2 expects a left stop at 2268, a centred one at 4536 and a
// decimal one at 7371 with dot leaders.
INSTANTIATE_TEST_SUITE_P(
    Files, Producer,
    testing::Values(
        ProducerCase{
            "wordpad.rtf",
            {QString::fromUtf8(
                 "Premier paragraphe avec du gras, de l'italique et du soulign\u00e9."),
             "Texte rouge en Arial 14 points", QString::fromUtf8("Premi\u00e8re puce"),
             QString::fromUtf8("Deuxi\u00e8me puce"), QString::fromUtf8("Article\t12,50 \u20ac"),
             QString::fromUtf8("Texte centr\u00e9"), QString::fromUtf8("barr\u00e9 et x2")},
            {{1, 720, 360},
             {2, 720, 0, -360, {}, Qt::AlignLeft, QTextListFormat::ListDisc},
             {3, 720, 0, -360, {}, Qt::AlignLeft, QTextListFormat::ListDisc},
             {4, 0, 0, 0, {{1440, L, None}, {5760, R, None}}},
             {5, 0, 0, 0, {}, Qt::AlignHCenter}},
            {{0, "avec", "Calibri", 11},
             {0, "gras", "Calibri", 11, true},
             {0, "italique", "Calibri", 11, false, true},
             {0, QString::fromUtf8("soulign\u00e9"), "Calibri", 11, false, false, true},
             {1, "Arial 14", "Arial", 14, false, false, false, kRed},
             {5, "centr", "Times New Roman", 12, false, false, false, QColor(0, 77, 187)}}},
        ProducerCase{"word.rtf",
                     {QString::fromUtf8(
                          "Un texte normal avec du gras, de l\u2019italique et du soulign\u00e9."),
                      "Arial 14 rouge en retrait", "Gauche\tCentre\t1234,56", "Premier point",
                      "Second point", QString::fromUtf8("Premi\u00e8re \u00e9tape"),
                      QString::fromUtf8("Deuxi\u00e8me \u00e9tape"), "Nom\tPrix",
                      QString::fromUtf8("Pomme\t1,20 \u20ac"),
                      QString::fromUtf8("Voir le site pour le d\u00e9tail."),
                      QString::fromUtf8("Image\u00a0: \ufffc fin"), "Avant le saut",
                      QString::fromUtf8("Apr\u00e8s le saut")},
                     {{1, 1134, 567},
                      {2, 0, 0, 0, {{2268, L, None}, {4536, C, None}, {7371, D, Dots}}},
                      {3, 720, 0, -360, {}, Qt::AlignLeft, QTextListFormat::ListDisc},
                      {4, 720, 0, -360, {}, Qt::AlignLeft, QTextListFormat::ListDisc},
                      {5, 720, 0, -360, {}, Qt::AlignLeft, QTextListFormat::ListDecimal},
                      {6, 720, 0, -360, {}, Qt::AlignLeft, QTextListFormat::ListDecimal}},
                     {{0, "normal", "Calibri", 11},
                      {0, "gras", "Calibri", 11, true},
                      {0, "italique", "Calibri", 11, false, true},
                      {0, QString::fromUtf8("soulign\u00e9"), "Calibri", 11, false, false, true},
                      {1, "Arial", "Arial", 14, false, false, false, kRed},
                      {7, "Nom", "Calibri", 11, true},
                      {9, "le site", "Calibri", 11, false, false, true, QColor(0, 0, 255)}}},
        ProducerCase{
            "libreoffice.rtf",
            {QString::fromUtf8("Texte de base avec gras, italique et soulign\u00e9."),
             "Arial 16 rouge avec retrait suspendu", "Un\tDeux\tTrois", "Puce un", "Puce deux",
             QString::fromUtf8("Num\u00e9ro un"),
             QString::fromUtf8("Surlign\u00e9 barr\u00e9 bleu H2O x2"),
             QString::fromUtf8("Paragraphe justifi\u00e9 \u2013 fin.")},
            {{1, 1134, 567, -567},
             {2, 0, 0, 0, {{1134, L, None}, {5670, R, None}, {8505, C, Dots}}},
             {3, 720, 0, -360, {}, Qt::AlignLeft, QTextListFormat::ListDisc},
             {5, 720, 0, -360, {}, Qt::AlignLeft, QTextListFormat::ListDecimal},
             {6, 0, 0, 0, {}, Qt::AlignHCenter},
             {7, 0, 0, 0, {}, Qt::AlignJustify}},
            {{0, "base", "Liberation Serif", 12},
             {0, "gras", "Liberation Serif", 12, true},
             {0, "italique", "Liberation Serif", 12, false, true},
             {0, QString::fromUtf8("soulign\u00e9"), "Liberation Serif", 12, false, false, true},
             {1, "rouge", "Arial", 16, false, false, false, kRed},
             {6, "bleu", "Liberation Serif", 12, false, false, false, QColor(0, 0, 255)}}},
        ProducerCase{"textedit.rtf",
                     {QString::fromUtf8("Texte Helvetica ordinaire, caf\u00e9."), "",
                      "Ligne en gras", "Rouge en retrait",
                      QString::fromUtf8("Premier \u00e9l\u00e9ment"),
                      QString::fromUtf8("Second \u00e9l\u00e9ment"), "Un", "Deux",
                      QString::fromUtf8("Centr\u00e9 italique Times 18"), "A\tB\tC"},
                     {{3, 1440, 720, -720, {{566, L, None}}},
                      {4,
                       720,
                       0,
                       -720,
                       {{220, L, None}, {720, L, None}},
                       Qt::AlignLeft,
                       QTextListFormat::ListDisc},
                      {6,
                       720,
                       0,
                       -720,
                       {{220, L, None}, {720, L, None}},
                       Qt::AlignLeft,
                       QTextListFormat::ListDecimal},
                      {8, 0, 0, 0, {}, Qt::AlignHCenter},
                      {9, 0, 0, 0, {{4000, L, None}, {8000, R, None}}}},
                     {{0, "Helvetica", "Helvetica", 12},
                      {2, "gras", "Helvetica-Bold", 12, true},
                      {3, "Rouge", "Helvetica", 12, false, false, false, QColor(251, 2, 7)},
                      {8, "italique", "Times-Italic", 18, false, true, true, QColor(11, 36, 251)},
                      {9, "B", "Menlo-Regular", 11}}}),
    [](const testing::TestParamInfo<ProducerCase> &info) {
        // Names each instance after its file without the extension, "wordpad.rtf" becoming
        // "wordpad", since gtest names may not hold a dot.
        return QString::fromLatin1(info.param.file).section('.', 0, 0).toStdString();
    });

// Parts of word.rtf that are not body text must stay out of the plain text. Each fragment in the
// list is looked for anywhere in it, and a failure names the fragment found.
TEST(Producer, wordDocumentLeavesOutHeaderFooterAndMetadata)
{
    const auto d = test::readRtf(load("word.rtf"));
    const QString text = test::plainText(*d);
    for (const char *absent : {"En-t", "Page", "Essai", "Dupont", "HYPERLINK", "Normal", "504b"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
    // The page break before the last paragraph; the picture at its goal size.
    EXPECT_EQ(d->lastBlock().blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
    const QTextBlock image = d->findBlockByNumber(10);
    auto it = image.begin();
    // Steps past the text before the picture, which forms one fragment, to the fragment holding
    // the image.
    ++it;
    ASSERT_TRUE(it.fragment().charFormat().isImageFormat());
    // Sizes are kept as twips properties on the image format, 180 wide by 120 high.
    EXPECT_EQ(it.fragment().charFormat().intProperty(TextProperty::ImageWidthTwips), 180);
    EXPECT_EQ(it.fragment().charFormat().intProperty(TextProperty::ImageHeightTwips), 120);
}

} // namespace
