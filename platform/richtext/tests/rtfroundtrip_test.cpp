// Read -> write -> read gives back the same text and formats, for every property the codec
// carries: one small fixture per property, each also checked for the property itself, so a
// property the reader drops cannot pass as a "round trip" of nothing.

#include <QBuffer>
#include <QImage>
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

struct RoundTripCase {
    const char *name;
    QByteArray rtf;
    std::function<void(const QTextDocument &)> check;
};

// One fixture: `name` becomes the test's name, `rtf` is read first, and `check` runs on both the
// first and the second reading of the document.
QTextBlock block(const QTextDocument &d, int n)
{
    // `findBlockByNumber` gives an invalid block when `n` is past the last paragraph, so a check
    // that counts on a block existing reads default formats from it.
    return d.findBlockByNumber(n);
}
int twips(const QTextDocument &d, int n, int property)
{
    // Reads one paragraph property of block `n`, stored in twips, through `blockTwips`. The checks
    // compare raw twips, so no unit conversion can hide a lost value.
    return blockTwips(block(d, n).blockFormat(), property);
}
// The character format at a character of the document's text.
QTextCharFormat charAt(const QTextDocument &d, const QString &text)
{
    // Takes the first occurrence, so fixtures put the character they test first. In "n biusall n",
    // "b" is at 2 and "n" at 0, the plain one. When the text is missing, the expectation fails but
    // the test goes on with position 0.
    const int at = d.toPlainText().indexOf(text);
    EXPECT_GE(at, 0) << text.toStdString();
    // `QTextCursor` takes only a non-const document. This cursor only reads from it.
    QTextCursor c(const_cast<QTextDocument *>(&d));
    // A cursor's `charFormat` is the format of the character before its position. Placing it at
    // `at + 1` gives the format of the character at `at` itself.
    c.setPosition(at + 1);
    return c.charFormat();
}

// Builds an RTF picture from a real encoded image, so the reader has bytes it can decode. The
// image is 6 by 4 pixels, its display size is 900 by 600 twips, and it sits between the words
// "before" and "after".
QByteArray pictureRtf(const char *format, const char *blip, const char *group = "")
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded in the format named by `format` ("PNG" or "JPEG"), and the bytes go
    // into the `\pict` group as hex.
    image.save(&buffer, format);
    // `group` opens two groups around the picture (`{\object` and `{\result`), so a non-empty
    // `group` adds the "}}" that closes them after the picture.
    return QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard before ") + group + "{\\pict" +
           blip + "\\picw6\\pich4\\picwgoal900\\pichgoal600\n" + data.toHex() + "}" +
           QByteArray(qstrlen(group) ? "}}" : "") + " after\\par}";
}

std::vector<RoundTripCase> cases()
{
    test::ensureApplication();
    // Shared header for most fixtures. `\f2` has `\fcharset2`, `\f3` has `\fcharset204`, and in
    // the colour table the empty first entry makes index 1 red and index 2 blue.
    const char *head =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman "
        "Times New Roman;}{\\f2\\fcharset2 Symbol;}{\\f3\\fcharset204 Arial "
        "Cyr;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    // Each fixture body ends with the brace that closes the header's `{\rtf1` group.
    auto rtf = [head](const char *body) { return QByteArray(head) + body + "}"; };
    using D = const QTextDocument &;
    // Every check tests its property against fixed values, so a property the reader drops fails on
    // the first reading, before any comparison of two readings.
    return {
        {"Paragraphs", rtf("\\pard one\\par two\\par\\par four\\par"),
         [](D d) { EXPECT_EQ(test::plainText(d), "one\ntwo\n\nfour"); }},
        {"LeftIndent", rtf("\\pard\\li720 x\\par"),
         [](D d) { EXPECT_EQ(twips(d, 0, TextProperty::LeftIndentTwips), 720); }},
        {"RightIndent", rtf("\\pard\\ri1134 x\\par"),
         [](D d) { EXPECT_EQ(twips(d, 0, TextProperty::RightIndentTwips), 1134); }},
        {"HangingFirstLine", rtf("\\pard\\li1440\\fi-567 x\\par"),
         [](D d) { EXPECT_EQ(twips(d, 0, TextProperty::FirstLineIndentTwips), -567); }},
        {"SpaceBeforeAfter", rtf("\\pard\\sb120\\sa240 x\\par"),
         [](D d) {
             // `\sb` and `\sa` are kept as given in twips: 120 before and 240 after.
             EXPECT_EQ(twips(d, 0, TextProperty::SpaceBeforeTwips), 120);
             EXPECT_EQ(twips(d, 0, TextProperty::SpaceAfterTwips), 240);
         }},
        {"LineSpacingMultiple", rtf("\\pard\\sl360\\slmult1 x\\par"),
         [](D d) {
             // With `\slmult1`, `\sl360` is a multiple of single spacing: 360 / 240 = 1.5 lines.
             // That makes Qt's proportional line height 150.
             EXPECT_EQ(twips(d, 0, TextProperty::LineSpacingTwips), 360);
             EXPECT_EQ(twips(d, 0, TextProperty::LineSpacingMultiple), 1);
             EXPECT_EQ(block(d, 0).blockFormat().lineHeight(), 150);
         }},
        {"LineSpacingAtLeast", rtf("\\pard\\sl300\\slmult0 x\\par"),
         [](D d) {
             // `\slmult0` makes 300 twips an "at least" spacing, kept as multiple flag 0.
             EXPECT_EQ(twips(d, 0, TextProperty::LineSpacingTwips), 300);
             EXPECT_EQ(twips(d, 0, TextProperty::LineSpacingMultiple), 0);
         }},
        {"LineSpacingExact", rtf("\\pard\\sl-280 x\\par"),
         [](D d) { EXPECT_EQ(twips(d, 0, TextProperty::LineSpacingTwips), -280); }},
        {"Alignments", rtf("\\pard\\ql l\\par\\pard\\qc c\\par\\pard\\qr r\\par\\pard\\qj j\\par"),
         [](D d) {
             // Block 0 (`\ql`) is the default left alignment and is not checked. The other three
             // must each keep their own alignment.
             EXPECT_EQ(block(d, 1).blockFormat().alignment(), Qt::AlignHCenter);
             EXPECT_EQ(block(d, 2).blockFormat().alignment(), Qt::AlignRight);
             EXPECT_EQ(block(d, 3).blockFormat().alignment(), Qt::AlignJustify);
         }},
        {"TabStops",
         rtf("\\pard\\tx720\\tqc\\tx2000\\tqr\\tldot\\tx4000\\tqdec\\tlhyph\\tx5000\\tb6000"
             "\\tleq\\tx7000 a\\tab b\\par"),
         [](D d) {
             // Kind and leader words come before the `\tx` they belong to, and `\tb6000` is a bar
             // stop with its own position. `\tqr\tldot` therefore makes 4000 a right stop with
             // dots, and `\tleq` gives 7000 an equals leader.
             const QList<TabStop> expected = {
                 {720, TabStop::Kind::Left, TabStop::Leader::None},
                 {2000, TabStop::Kind::Center, TabStop::Leader::None},
                 {4000, TabStop::Kind::Right, TabStop::Leader::Dots},
                 {5000, TabStop::Kind::Decimal, TabStop::Leader::Hyphens},
                 {6000, TabStop::Kind::Bar, TabStop::Leader::None},
                 {7000, TabStop::Kind::Left, TabStop::Leader::Equals}};
             EXPECT_EQ(tabStops(block(d, 0).blockFormat()), expected);
         }},
        {"BoldItalicUnderlineStrike",
         rtf("\\pard n {\\b b}{\\i i}{\\ul u}{\\strike s}{\\b\\i\\ul\\strike all} n\\par"),
         [](D d) {
             // The first "b", "i", "u" and "s" in the text are the one-letter groups. "n" at
             // position 0 is outside every group.
             EXPECT_EQ(charAt(d, "b").fontWeight(), QFont::Bold);
             EXPECT_TRUE(charAt(d, "i").fontItalic());
             EXPECT_TRUE(charAt(d, "u").fontUnderline());
             EXPECT_TRUE(charAt(d, "s").fontStrikeOut());
             EXPECT_FALSE(charAt(d, "n").fontUnderline());
         }},
        {"FontsAndSizes", rtf("\\pard\\f1\\fs28 times {\\f0\\fs17 arial}\\par"),
         [](D d) {
             // `\f1` gives the first run Times New Roman. `\fs` counts half points, so `\fs28` is
             // 14 pt, and `\fs17` in the inner group is 8.5 pt.
             EXPECT_EQ(charAt(d, "times").fontFamilies().toStringList(),
                       QStringList{"Times New Roman"});
             EXPECT_EQ(charAt(d, "times").fontPointSize(), 14);
             EXPECT_EQ(charAt(d, "arial").fontPointSize(), 8.5);
         }},
        {"FontCharsets", rtf("\\pard{\\f2 \\'b7}{\\f3 \\'cf\\'f0\\'e8}\\par"),
         [](D d) {
             // Each `\'hh` byte is decoded through the code page of its run's font charset, and
             // the charset number is also kept on the characters.
             EXPECT_EQ(test::plainText(d), QString::fromUtf8("\u00b7\u041f\u0440\u0438"));
             EXPECT_EQ(charAt(d, "\u00b7").intProperty(TextProperty::FontCharset), 2);
             EXPECT_EQ(
                 charAt(d, QString::fromUtf8("\u041f")).intProperty(TextProperty::FontCharset),
                 204);
         }},
        {"Colors", rtf("\\pard{\\cf1 red}{\\highlight2 blue}{\\cf2\\highlight1 both}\\par"),
         [](D d) {
             // `\cf` indexes the colour table for the text colour and `\highlight` for the
             // background, so `\cf1` is red and `\highlight2` is blue.
             EXPECT_EQ(charAt(d, "red").foreground().color(), QColor(255, 0, 0));
             EXPECT_EQ(charAt(d, "blue").background().color(), QColor(0, 0, 255));
             EXPECT_EQ(charAt(d, "both").background().color(), QColor(255, 0, 0));
         }},
        {"SuperAndSubscript", rtf("\\pard x{\\super 2} H{\\sub 2}O{\\super\\nosupersub n}\\par"),
         [](D d) {
             // `charAt` finds the first "2", the superscript one after "x". "O" follows the
             // subscript group and is normal, and `\nosupersub` cancels the `\super` before it in
             // the same group.
             EXPECT_EQ(charAt(d, "2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
             EXPECT_EQ(charAt(d, "O").verticalAlignment(), QTextCharFormat::AlignNormal);
             EXPECT_EQ(charAt(d, "n").verticalAlignment(), QTextCharFormat::AlignNormal);
         }},
        {"RaisedAndLowered", rtf("\\pard a{\\up6 up}{\\dn4 down}\\par"),
         [](D d) {
             EXPECT_EQ(charAt(d, "up").intProperty(TextProperty::BaselineOffsetHalfPoints), 6);
             EXPECT_EQ(charAt(d, "down").intProperty(TextProperty::BaselineOffsetHalfPoints), -4);
         }},
        {"HiddenText", rtf("\\pard shown{\\v hidden}\\par"),
         [](D d) { EXPECT_TRUE(charAt(d, "hidden").boolProperty(TextProperty::Hidden)); }},
        {"Bullets",
         rtf("\\pard{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'b7}}"
             "\\fi-360\\li360 one\\par{\\pntext\\f2\\'b7\\tab}two\\par\\pard after\\par"),
         [](D d) {
             // The `\pntext` groups hold the bullet as the previous writer showed it. They are
             // dropped, so no bullet character reaches the text.
             EXPECT_EQ(test::plainText(d), "one\ntwo\nafter");
             ASSERT_NE(block(d, 0).textList(), nullptr);
             // "two" has no `\pard`, so it keeps the `\pn` properties and joins the same
             // `QTextList` as "one".
             EXPECT_EQ(block(d, 0).textList(), block(d, 1).textList());
             EXPECT_EQ(block(d, 0).textList()->format().style(), QTextListFormat::ListDisc);
             // `\pard` resets the paragraph, so "after" is in no list.
             EXPECT_EQ(block(d, 2).textList(), nullptr);
         }},
        {"NumberingFromThree",
         rtf("\\pard{\\*\\pn\\pnlvlbody\\pnstart3\\pndec{\\pntxta )}}\\li360 a\\par b\\par"),
         [](D d) {
             // Block 1 is the second item of the same list. `\pnstart3` becomes `ListStart`,
             // `\pndec` becomes decimal, and `\pntxta` becomes the suffix after the number.
             const QTextListFormat f = block(d, 1).textList()->format();
             EXPECT_EQ(f.style(), QTextListFormat::ListDecimal);
             EXPECT_EQ(f.intProperty(TextProperty::ListStart), 3);
             EXPECT_EQ(f.numberSuffix(), ")");
         }},
        {"NumberingStyles",
         rtf("\\pard{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxtb (}{\\pntxta )}}a\\par"
             "\\pard{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxta .}}b\\par"),
         [](D d) {
             // `\pnlcltr` with `\pntxtb (` gives lower-alpha numbers with "(" before them. The
             // `\pard` before "b" starts a second list, in upper Roman.
             EXPECT_EQ(block(d, 0).textList()->format().style(), QTextListFormat::ListLowerAlpha);
             EXPECT_EQ(block(d, 0).textList()->format().numberPrefix(), "(");
             EXPECT_EQ(block(d, 1).textList()->format().style(), QTextListFormat::ListUpperRoman);
         }},
        {"ListTableNumbering",
         QByteArray(head) +
             "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc2\\levelstartat4"
             "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid77}}"
             "{\\*\\listoverridetable{\\listoverride\\listid77\\listoverridecount0\\ls1}}"
             "\\pard\\ls1\\ilvl0{\\listtext iv.\\tab}first\\par\\pard plain\\par"
             "\\pard\\ls1\\ilvl0{\\listtext v.\\tab}second\\par}",
         [](D d) {
             // The `\listtext` groups are dropped as text, like `\pntext`.
             EXPECT_EQ(test::plainText(d), "first\nplain\nsecond");
             ASSERT_NE(block(d, 0).textList(), nullptr);
             // `\ls1` leads through the override table to list 77, whose level has `\levelnfc2`
             // (lower Roman) and `\levelstartat4`.
             EXPECT_EQ(block(d, 0).textList()->format().style(), QTextListFormat::ListLowerRoman);
             EXPECT_EQ(block(d, 0).textList()->format().intProperty(TextProperty::ListStart), 4);
             // The list goes on after the plain paragraph with the next number.
             ASSERT_NE(block(d, 2).textList(), nullptr);
             // The second paragraph with `\ls1` is in a list that starts at 4 + 1, one past the
             // first item.
             EXPECT_EQ(block(d, 2).textList()->format().intProperty(TextProperty::ListStart), 5);
         }},
        {"MacCodePages",
         "{\\rtf1\\mac\\ansicpg10001{\\fonttbl{\\f0\\fnil\\fcharset78 Osaka;}{\\f1\\fcharset84 "
         "Geeza;}}\\f0 \\'82\\'a8\\'93\\'c7{\\f1 \\'c7\\'e4}\\par}",
         [](D d) {
             // With `\mac` and no `\ansi`, the bytes of each run are decoded through the code page
             // of its font's charset: 78 for `\f0` and 84 for `\f1`.
             EXPECT_EQ(test::plainText(d), QString::fromUtf8("\u304a\u8aad\u0627\u0644"));
             EXPECT_EQ(
                 charAt(d, QString::fromUtf8("\u304a")).intProperty(TextProperty::FontCharset), 78);
         }},
        {"PageBreaks", rtf("\\pard one\\page two\\par\\pard\\pagebb three\\par"),
         [](D d) {
             // `\page` ends a paragraph like `\par` and makes the next one start a new page.
             // `\pagebb` sets the same on "three".
             EXPECT_EQ(test::plainText(d), "one\ntwo\nthree");
             EXPECT_EQ(block(d, 1).blockFormat().pageBreakPolicy(),
                       QTextFormat::PageBreak_AlwaysBefore);
             EXPECT_EQ(block(d, 2).blockFormat().pageBreakPolicy(),
                       QTextFormat::PageBreak_AlwaysBefore);
         }},
        {"LineBreaksAndTabs", rtf("\\pard a\\line b\\tab c\\par"),
         [](D d) { EXPECT_EQ(test::plainText(d), QString::fromUtf8("a\u2028b\tc")); }},
        {"SpecialCharacters",
         rtf("\\pard \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\~\\-\\_"
             "\\'80\\'e9\\u954?\\u-10179?\\u-8704?\\par"),
         [](D d) {
             EXPECT_EQ(test::plainText(d),
                       QString::fromUtf8("\u2014\u2013\u2018\u2019\u201c\u201d\u2022\u00a0\u00ad"
                                         "\u2011\u20ac\u00e9\u03ba\U0001F600"));
         }},
        {"InvalidUtf16",
         rtf("\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb\\u-10179?}}{\\f3 \\u-8704?x}\\u-2?\\par"),
         [](D d) {
             EXPECT_EQ(test::plainText(d), QString::fromUtf8("\ufffdx\ufffd"));
             EXPECT_EQ(block(d, 0).textList()->format().numberPrefix(),
                       QString::fromUtf8("\ufffd"));
         }},
        {"EscapedCharacters", rtf("\\pard \\\\ \\{ \\} |\\\\lbr1 |\\par"),
         [](D d) { EXPECT_EQ(test::plainText(d), "\\ { } |\\lbr1 |"); }},
        {"PngPicture", pictureRtf("PNG", "\\pngblip"),
         [](D d) {
             // A picture is one object replacement character with an image format.
             const QTextCharFormat f = charAt(d, QString(QChar::ObjectReplacementCharacter));
             ASSERT_TRUE(f.isImageFormat());
             // `\picwgoal` and `\pichgoal` are kept in twips, not in the image's 6 by 4 pixels.
             EXPECT_EQ(f.intProperty(TextProperty::ImageWidthTwips), 900);
             EXPECT_EQ(f.intProperty(TextProperty::ImageHeightTwips), 600);
             EXPECT_EQ(test::plainText(d), QStringLiteral("before \uFFFC after"));
         }},
        {"JpegPicture", pictureRtf("JPEG", "\\jpegblip"),
         [](D d) {
             // The JPEG case checks only that the picture comes back as an image.
             EXPECT_TRUE(charAt(d, QString(QChar::ObjectReplacementCharacter)).isImageFormat());
         }},
        {"ObjectResultPicture",
         pictureRtf(
             "PNG", "\\pngblip",
             "{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 01050000020000}{\\result "),
         [](D d) {
             // The picture inside `\result` is what the reader keeps. The `\objclass` and
             // `\objdata` groups add no text.
             EXPECT_TRUE(charAt(d, QString(QChar::ObjectReplacementCharacter)).isImageFormat());
             EXPECT_EQ(test::plainText(d), QStringLiteral("before \uFFFC after"));
         }},
        {"EmptyParagraphSize", rtf("\\pard a\\par\\fs40\\par b\\par"),
         [](D d) { EXPECT_EQ(block(d, 1).charFormat().fontPointSize(), 20); }},
    };
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, readWriteReadKeepsTextAndFormats)
{
    // Each fixture runs this test once, under its own name.
    const RoundTripCase &c = GetParam();
    const auto first = test::readRtf(c.rtf);
    // Checking the first reading proves the property was read, so the dump comparison below cannot
    // pass on two equally empty documents.
    c.check(*first);

    // The written RTF is also printed when the two dumps differ, to show what the writer produced.
    const QByteArray written = RtfWriter::write(first.get());
    const auto second = test::readRtf(written);
    EXPECT_EQ(test::dumpDocument(*second).toStdString(), test::dumpDocument(*first).toStdString())
        << written.toStdString();
    // The second reading must pass the same checks, not only match the first dump.
    c.check(*second);
    // Writing again gives the same RTF: nothing drifts from one save to the next.
    EXPECT_EQ(RtfWriter::write(second.get()).toStdString(), written.toStdString());
}

// `cases()` supplies the fixtures. Each name is used as it stands, and gtest needs these names to
// be unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Properties, RoundTrip, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<RoundTripCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
