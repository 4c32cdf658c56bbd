// The RTF writer: its text layout (searched as text by the editor's page-setup saving and
// loading and by its line-break command), escaping, selections, and formats that did not come
// from the reader.

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>
#include <vector>

#include "core/conversions.h"
#include "documentdump.h"
#include "richtext/listnumbering.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textfile.h"
#include "richtext/textformats.h"

using namespace ctl;

namespace {

const QByteArray kSample = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Courier New;}}
{\colortbl;\red255\green0\blue0;}
\pard\li720\tx1440 first {\b bold} {\cf1\f1 red courier} end\par
\pard\qc second\par
\pard\par
\pard{\pntext\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}bullet\par
\pard last})";

QByteArray bodyOf(const QByteArray &rtf)
{
    return rtf.mid(rtf.indexOf("\r\n\\pard") + 2);
}

QByteArray writePlain(const QString &text)
{
    test::ensureApplication();
    QTextDocument d;
    QTextCursor(&d).insertText(text);
    return RtfWriter::write(&d);
}

TEST(RtfWriter, layoutOfTheDocument)
{
    const auto d = test::readRtf(kSample);
    const QByteArray rtf = RtfWriter::write(d.get());
    const QList<QByteArray> lines = rtf.split('\n');

    // The header, the font table and the colour table, each table ending its line with CR LF.
    EXPECT_TRUE(lines[0].startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0"))
        << lines[0].data();
    EXPECT_TRUE(lines[0].endsWith(";}}\r"));
    EXPECT_EQ(lines[1], "{\\colortbl ;\\red255\\green0\\blue0;}\r");
    // The body starts with \pard; every other line is a paragraph mark.
    EXPECT_TRUE(lines[2].startsWith("\\pard"));
    for (qsizetype i = 3; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith("\\par ")) << lines[i].data();
    EXPECT_EQ(lines.size() - 3, d->blockCount());
    EXPECT_EQ(lines.last(), "\\par }");
    EXPECT_EQ(rtf.count("\r\n\\par "), d->blockCount());
    EXPECT_FALSE(rtf.contains("generator"));
    EXPECT_EQ(rtf.count('\n'), rtf.count("\r\n"));
    // A paragraph's runs stay on its line.
    EXPECT_TRUE(lines[2].contains("first \\b bold\\b0  \\f1\\cf1 red courier\\f0\\cf0  end"))
        << lines[2].data();
}

struct EscapeCase {
    const char *name;
    QString text;
    QByteArray body; // how the text appears after the paragraph's control words
};
void PrintTo(const EscapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class WriterEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(WriterEscapes, writesTheCharacter)
{
    const QByteArray body = bodyOf(writePlain(GetParam().text));
    EXPECT_TRUE(body.contains(GetParam().body)) << body.data();
    // And reading it gives the character back.
    EXPECT_EQ(test::plainText(*test::readRtf(writePlain(GetParam().text))), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, WriterEscapes,
    testing::Values(
        EscapeCase{"Specials", "a\\b{c}d", "a\\\\b\\{c\\}d"},
        EscapeCase{"WindowsLatin", QString::fromUtf8("caf\u00e9 \u20ac"), "caf\\'e9 \\'80"},
        EscapeCase{"OutsideWindowsLatin", QString::fromUtf8("\u03ba\u0416"), "\\u954?\\u1046?"},
        EscapeCase{"AboveTheSignedRange", QString::fromUtf8("\uf0b7"), "\\u-3913?"},
        EscapeCase{"SurrogatePair", QString::fromUtf8("\U0001F600"), "\\u-10179?\\u-8704?"},
        EscapeCase{"TabAndLineBreak", QString::fromUtf8("a\tb\u2028c"), "a\\tab b\\line c"},
        EscapeCase{"Hyphens", QString::fromUtf8("a\u00a0b\u00adc\u2011d"), "a\\~b\\-c\\_d"},
        EscapeCase{"LeadingSpaceAfterControlWord", " x", "  x"},
        EscapeCase{"DigitsAfterControlWord", "\t12", "\\tab 12"}),
    [](const testing::TestParamInfo<EscapeCase> &info) { return std::string(info.param.name); });

// The page setup is saved by inserting a block after the ";}" that ends the last table before
// the first "\pard", between the CR and the LF that follow it.
QByteArray insertPageBlock(const QByteArray &s, const QByteArray &block)
{
    const qsizetype p = s.indexOf("\\pard");
    const qsizetype r = s.lastIndexOf(";}", p);
    const qsizetype j = r + 1; // the "}"
    QByteArray out = s.left(j + 2);
    if (s.mid(j + 1, 2) != "\r\n")
        out += "\r\n";
    return out + block + s.mid(j + 2);
}

// Loading a document reads the page words from the head: from the start up to the first line
// that begins with "\par " after the generator group.
QByteArray headOf(const QByteArray &s)
{
    const qsizetype generator = s.indexOf("{\\*\\generator");
    const qsizetype n = s.indexOf("\r\n\\par ", generator);
    return n < 0 ? QByteArray() : s.left(n + 1);
}

TEST(RtfWriter, pageSetupBlockFitsBetweenTablesAndBody)
{
    const QByteArray pageBlock =
        "{\\*\\generator TX_RTF32 12.0.500.500;}\r\n\\deftab570\\paperw11907"
        "\\paperh16834\\margl1800\\margt1140\\margr1140\\margb1140\\psz9";
    for (const QByteArray &source : {kSample, QByteArray("{\\rtf1 one}"), QByteArray("{\\rtf1}")}) {
        const auto d = test::readRtf(source);
        const QByteArray rtf = RtfWriter::write(d.get());
        const qsizetype pard = rtf.indexOf("\\pard");
        const qsizetype r = rtf.lastIndexOf(";}", pard);
        ASSERT_GT(r, 0);
        EXPECT_EQ(rtf.mid(r + 2, 2), "\r\n"); // the block goes between the CR and the LF

        const QByteArray saved = insertPageBlock(rtf, pageBlock);
        EXPECT_TRUE(headOf(saved).contains("\\margl1800")) << saved.data();
        // The saved file reads as the RTF it was made from, with the block's default tab grid.
        QByteArray sameGrid = rtf;
        sameGrid.insert(sameGrid.indexOf("{\\fonttbl"), "\\deftab570");
        EXPECT_EQ(test::dumpDocument(*test::readRtf(saved)),
                  test::dumpDocument(*test::readRtf(sameGrid)));
    }
}

TEST(RtfWriter, lineBreakMarkerCanBeFoundAndReplaced)
{
    // The editor inserts the marker as text, finds it escaped in the RTF text and replaces it by
    // the control word, whatever the formats around it.
    const auto d = test::readRtf(R"({\rtf1 {\b a}|\\lbr1 |{\i b}\par})");
    ASSERT_EQ(test::plainText(*d), "a|\\lbr1 |b");
    QString rtf = QString::fromLatin1(RtfWriter::write(d.get()));
    ASSERT_TRUE(rtf.contains("|\\\\lbr1 |", Qt::CaseInsensitive)) << rtf.toStdString();
    rtf.replace("|\\\\lbr1 |", "\\lbr1 ", Qt::CaseInsensitive);
    EXPECT_EQ(test::plainText(*test::readRtf(rtf.toLatin1())), QString::fromUtf8("a\u2028b"));
}

TEST(RtfWriter, selectionWritesOnlyItsRange)
{
    const auto d = test::readRtf(R"({\rtf1\pard\qr one\par\pard\li567 two\par\pard three})");
    // "e" of the first paragraph, its mark, and "tw" of the second.
    const QByteArray rtf = RtfWriter::write(d.get(), 2, 6);
    EXPECT_EQ(rtf.count("\\par "), 1);
    EXPECT_FALSE(rtf.contains("three"));
    const auto part = test::readRtf(rtf);
    EXPECT_EQ(test::plainText(*part), "e\ntw");
    EXPECT_EQ(part->begin().blockFormat().alignment(), Qt::AlignRight);

    // Within one paragraph: no mark; an empty range still has its body.
    EXPECT_FALSE(RtfWriter::write(d.get(), 4, 6).contains("\\par "));
    const QByteArray empty = RtfWriter::write(d.get(), 5, 5);
    EXPECT_TRUE(bodyOf(empty).startsWith("\\pard"));
    EXPECT_EQ(test::plainText(*test::readRtf(empty)), "");

    // The whole document is the range up to the final paragraph mark.
    EXPECT_EQ(RtfWriter::write(d.get()), RtfWriter::write(d.get(), 0, d->characterCount()));
    EXPECT_EQ(RtfWriter::write(d.get(), -5, 1000), RtfWriter::write(d.get()));
}

TEST(RtfWriter, selectionPastesBackAsItWas)
{
    const auto d = test::readRtf(kSample);
    const int from = 6;
    const int to = d->characterCount() - 5;
    const QByteArray rtf = RtfWriter::write(d.get(), from, to);

    QTextDocument target;
    QTextCursor c(&target);
    ASSERT_TRUE(RtfReader::insert(rtf, c));
    QTextCursor source(d.get());
    source.setPosition(from);
    source.setPosition(to, QTextCursor::KeepAnchor);
    EXPECT_EQ(target.toPlainText(), source.selectedText().replace(QChar::ParagraphSeparator, '\n'));
}

TEST(RtfWriter, formatsSetThroughQtAreWrittenInTwips)
{
    test::ensureApplication();
    QTextDocument d;
    QTextCursor c(&d);
    QTextBlockFormat block;
    block.setLeftMargin(48);
    block.setTextIndent(-24);
    block.setTabPositions({QTextOption::Tab(96, QTextOption::RightTab)});
    block.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
    c.setBlockFormat(block);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(10.5);
    bold.setForeground(QColor(0, 0, 255));
    c.insertText("x", bold);

    const QByteArray rtf = RtfWriter::write(&d);
    const int perPixel = int(twipsPerPixelX());
    EXPECT_TRUE(rtf.contains("\\li" + QByteArray::number(48 * perPixel))) << rtf.data();
    EXPECT_TRUE(rtf.contains("\\fi-" + QByteArray::number(24 * perPixel)));
    EXPECT_TRUE(rtf.contains("\\tqr\\tx" + QByteArray::number(96 * perPixel)));
    EXPECT_TRUE(rtf.contains("\\sl480\\slmult1"));
    EXPECT_TRUE(rtf.contains("\\fs21\\b\\cf1 x"));
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red0\\green0\\blue255;}"));
}

// A list made through Qt, with no texts of its own around its numbers, shows "1." as Qt's lists
// do; written and read again it shows the same.
TEST(RtfWriter, listNumbersOfAListMadeThroughQtKeepTheirText)
{
    test::ensureApplication();
    QTextDocument d;
    QTextCursor c(&d);
    c.insertText("a");
    c.createList(QTextListFormat::ListLowerRoman);
    c.insertBlock();
    c.insertText("b");
    ASSERT_EQ(listItemText(d.lastBlock()), "ii.");

    const QByteArray rtf = RtfWriter::write(&d);
    EXPECT_TRUE(rtf.contains("{\\pntext ii.\\tab}")) << rtf.data();
    const auto back = test::readRtf(rtf);
    EXPECT_EQ(listItemText(back->begin()), "i.");
    EXPECT_EQ(listItemText(back->lastBlock()), "ii.");
}

TEST(RtfWriter, pictureFromAnImageResource)
{
    test::ensureApplication();
    QTextDocument d;
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    d.addResource(QTextDocument::ImageResource, QUrl("mem:blue"), image);
    QTextImageFormat f;
    f.setName("mem:blue");
    f.setWidth(8);
    QTextCursor c(&d);
    c.insertText("a");
    c.insertImage(f);

    const QByteArray rtf = RtfWriter::write(&d);
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw4\\pich3\\picwgoal" +
                             QByteArray::number(int(8 * twipsPerPixelX())) + "\\pichgoal45"))
        << rtf.left(300).data();
    const auto back = test::readRtf(rtf);
    auto it = back->begin().begin();
    ++it;
    ASSERT_TRUE(it.fragment().charFormat().isImageFormat());
    QImage read;
    read.loadFromData(back->resource(QTextDocument::ImageResource,
                                     QUrl(it.fragment().charFormat().toImageFormat().name()))
                          .toByteArray());
    EXPECT_EQ(read.size(), image.size());
    EXPECT_EQ(read.pixelColor(1, 1), QColor(Qt::blue));
}

TEST(RtfWriter, fontNamesAndTextOfOtherCharacterSets)
{
    test::ensureApplication();
    QTextDocument d;
    QTextCharFormat odd;
    odd.setFontFamilies({QString::fromUtf8("Odd;Name {\u00e9}")});
    QTextCharFormat cyrillic;
    cyrillic.setFontFamilies({"Arial Cyr"});
    cyrillic.setProperty(TextProperty::FontCharset, 204);
    QTextCursor c(&d);
    c.insertText("a", odd);
    c.insertText(QString::fromUtf8("\u00e9\u0416"), cyrillic);

    const auto back = test::readRtf(RtfWriter::write(&d));
    auto it = back->begin().begin();
    EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList(), odd.fontFamilies());
    ++it;
    // The font's code page is not Windows-1252, so its text cannot go as \'hh of that page.
    EXPECT_EQ(it.fragment().text(), QString::fromUtf8("\u00e9\u0416"));
    EXPECT_EQ(it.fragment().charFormat().intProperty(TextProperty::FontCharset), 204);
}

// Half of a surrogate pair alone, which RTF cannot give back, is found as the text is written,
// wherever the walk writes it: between plain characters and escaped ones, at the end of a
// paragraph, beside a picture, in hidden text and in a list item. A pair split over two runs
// is whole. The position found is the one a scan of the document's text gives.
TEST(RtfWriter, aFileWriteFindsHalfAPairAlone)
{
    test::ensureApplication();
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    enum Kind { Plain, Bold, Hidden, Picture, Paragraph, Bullet };
    struct Piece {
        Kind kind;
        QString text;
    };
    struct Case {
        const char *what;
        std::vector<Piece> pieces;
        int loneHalf;
    } cases[] = {
        {"a whole pair", {{Plain, QString("a") + high + low + "b"}}, -1},
        {"a pair over two runs", {{Bold, QString("a") + high}, {Plain, QString(low) + "b"}}, -1},
        {"a first half among plain characters", {{Plain, QString("ab") + high + "cd"}}, 2},
        {"a second half first", {{Plain, QString(low) + "ab"}}, 0},
        {"a first half last", {{Plain, QString("ab") + high}}, 2},
        {"two first halves", {{Plain, QString(high) + high + low}}, 0},
        {"a first half before a tab", {{Plain, QString(high) + "\t"}}, 0},
        {"a first half before a run of plain characters",
         {{Bold, QString(high)}, {Plain, QString("ab")}},
         0},
        {"a first half after an escaped character", {{Plain, QString("é") + high + "x"}}, 1},
        {"a first half at the end of a paragraph",
         {{Plain, QString("x") + high}, {Paragraph, QString(low) + "y"}},
         1},
        {"a second half after a picture",
         {{Plain, QString("a") + high}, {Picture, {}}, {Plain, QString(low)}},
         1},
        {"half a pair in hidden text", {{Plain, "ab"}, {Hidden, QString("c") + low}}, 3},
        {"half a pair in a list item", {{Plain, "ab"}, {Bullet, QString("c") + high}}, 4},
    };
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (const Case &c : cases) {
        QTextDocument d;
        d.addResource(QTextDocument::ImageResource, QUrl("mem:red"), image);
        QTextCursor cursor(&d);
        for (const Piece &piece : c.pieces) {
            QTextCharFormat format;
            switch (piece.kind) {
            case Picture: {
                QTextImageFormat picture;
                picture.setName("mem:red");
                cursor.insertImage(picture);
                continue;
            }
            case Paragraph:
                cursor.insertBlock();
                break;
            case Bullet:
                cursor.insertBlock();
                cursor.createList(QTextListFormat::ListDisc);
                break;
            case Bold:
                format.setFontWeight(QFont::Bold);
                break;
            case Hidden:
                format.setProperty(TextProperty::Hidden, true);
                break;
            case Plain:
                break;
            }
            cursor.insertText(piece.text, format);
        }
        int loneHalf = -2;
        const QByteArray bytes = RtfWriter::writeFile(&d, &loneHalf);
        EXPECT_EQ(loneHalf, c.loneHalf) << c.what;
        // The same as a scan of the text finds: one position per character and paragraph mark.
        EXPECT_EQ(TextFile::refusal(d.toRawText()).isEmpty(), c.loneHalf < 0) << c.what;
        if (c.loneHalf >= 0) {
            EXPECT_EQ(TextFile::refusal(d.toRawText()),
                      TextFile::loneHalfRefusal(c.loneHalf, d.characterAt(c.loneHalf)))
                << c.what;
            EXPECT_TRUE(bytes.isEmpty()) << c.what;
        } else {
            EXPECT_EQ(bytes, RtfWriter::write(&d)) << c.what;
        }
    }
}

} // namespace
