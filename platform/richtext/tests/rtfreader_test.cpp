// What the RTF reader makes of the syntax and of the destinations it meets, and that malformed
// input never crashes or hangs it.

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

#include "documentdump.h"
#include "richtext/listnumbering.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textformats.h"

using namespace ctl;

namespace {

// Reads RTF through the shared test helper and keeps only the plain text, for the cases that check
// text alone.
QString textOf(const QByteArray &rtf)
{
    return test::plainText(*test::readRtf(rtf));
}

// One reading case. The name becomes the gtest name, so it must stay a valid identifier; rtf is
// fed to the reader whole, and text is the expected plain text, with paragraphs separated by
// newlines.
struct TextCase {
    const char *name;
    QByteArray rtf;
    QString text;
};

// Prints only the name, so a failure shows which case it was.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReaderText : public testing::TestWithParam<TextCase> {};

TEST_P(ReaderText, readsTheText)
{
    // Malformed cases trace the same way. In HugeUnicodeSkip the skip count is huge, but skipping
    // ends at the closing brace, so abc is lost and d kept. In ExtraClosingBraceEndsDocument the
    // brace after a closes the document group, and b and c are never read.
    EXPECT_EQ(textOf(GetParam().rtf).toStdString(), GetParam().text.toStdString());
}

// Destinations that hold no document text are left out; the text around them stays complete.
INSTANTIATE_TEST_SUITE_P(
    Destinations, ReaderText,
    testing::Values(
        TextCase{"UnknownStarred", R"({\rtf1 a{\*\unknownthing b{c}d}e\par})", "ae"},
        TextCase{"UnknownStarredWithEscapedBraces", R"({\rtf1 a{\*\x b\}\{c}e\par})", "ae"},
        TextCase{
            "StylesheetAndInfo",
            R"({\rtf1{\stylesheet{\s0 Normal;}{\s1\li720 Heading;}}{\info{\title T}{\author A}}x\par})",
            "x"},
        TextCase{
            "HeaderAndFooter",
            R"({\rtf1{\header \pard\qc Head\par}{\footerl Foot\par}{\headerf First\par}body\par})",
            "body"},
        TextCase{"Generator", R"({\rtf1{\*\generator Riched20 10.0;}x\par})", "x"},
        TextCase{"Field",
                 R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://a"}{\fldrslt link}} now\par})",
                 "see link now"},
        TextCase{"OldFieldInstruction", R"({\rtf1 {\field{\fldinst PAGE}{\fldrslt 3}}\par})", "3"},
        TextCase{"ListAndNumberTexts", R"({\rtf1{\listtext 1.\tab}a\par{\pntext\'b7\tab}b\par})",
                 "a\nb"},
        TextCase{"Object",
                 R"({\rtf1 a{\object\objemb{\*\objclass Paint}{\*\objdata 0102}{\result x}}b\par})",
                 "axb"},
        TextCase{"ObjectOfOlderWriters",
                 R"({\rtf1 a{\object\objemb{\objclass Paint}{\objname N}{\objdata 0102}}b\par})",
                 "ab"},
        TextCase{"OtherPictureKinds",
                 R"({\rtf1 a{\pict\wmetafile8\picw10\pich10 0102ff}{\pict\emfblip 0102}b\par})",
                 "ab"},
        TextCase{
            "ShapeFallbackPicture",
            R"({\rtf1 a{\nonshppict{\pict\wmetafile8 0102}}{\shp{\*\shpinst{\sp{\sn x}{\sv y}}}{\shprslt z}}b\par})",
            "ab"},
        TextCase{"Footnote", R"({\rtf1 a{\footnote \pard note\par}b\par})", "ab"},
        TextCase{"DestinationWordAtTopLevelIsIgnored", R"({\rtf1\*\foo x\par})", "x"}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// Characters: escapes, code pages, Unicode and its fallback.
INSTANTIATE_TEST_SUITE_P(
    Characters, ReaderText,
    testing::Values(
        TextCase{"DefaultCodePageIsWindowsLatin", R"({\rtf1 \'80\'e9\'9c\par})",
                 QString::fromUtf8("\u20ac\u00e9\u0153")},
        TextCase{"DocumentCodePage", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\par})",
                 QString::fromUtf8("\u041f\u0440\u0438")},
        TextCase{
            "FontCharsetCodePage",
            R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset161 Greek;}}\f0\'e9{\f1\'e1\'e2}\'e9\par})",
            QString::fromUtf8("\u00e9\u03b1\u03b2\u00e9")},
        TextCase{"DoubleByteCodePage", R"({\rtf1\ansi\ansicpg932 \'82\'a0\'82\'a2a\par})",
                 QString::fromUtf8("\u3042\u3044a")},
        TextCase{"UnassignedByteOfCodePage", R"({\rtf1\ansi\ansicpg932 a\'80b\par})",
                 QString::fromUtf8("a\ufffdb")},
        TextCase{"TrailBytesWrittenPlainly",
                 R"({\rtf1\ansi\ansicpg932 \'83e\'83L\'83X\'83g\'83\\\par})",
                 QString::fromUtf8("\u30c6\u30ad\u30b9\u30c8\u30bd")},
        TextCase{"EscapesWithAControlByteAmongThem", R"({\rtf1 \'41\'09\'42\'0a\'43\par})",
                 "A\tBC"},
        TextCase{"EscapesWithAnInvalidOneAmongThem", R"({\rtf1 \'41\'zz\'42\par})", "AzzB"},
        TextCase{"DoubleByteEscapesEndingInALeadByte",
                 R"({\rtf1\ansi\ansicpg932 \'82\'a0\'83e\'82\'a2\par})",
                 QString::fromUtf8("\u3042\u30c6\u3044")},
        TextCase{
            "EscapesAcrossFontChanges",
            R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset161 Greek;}}\f0\'e9\f1\'e1\'e2\f0\'e9\par})",
            QString::fromUtf8("\u00e9\u03b1\u03b2\u00e9")},
        TextCase{"RawEightBitBytes", "{\\rtf1 caf\xe9\\par}", QString::fromUtf8("caf\u00e9")},
        TextCase{"UnicodeSkipsOneFallbackCharacter", R"({\rtf1 \u233e\u8364?x\par})",
                 QString::fromUtf8("\u00e9\u20acx")},
        TextCase{"UnicodeFallbackOfTwoEscapes", R"({\rtf1\uc2 \u12354\'82\'a0x\par})",
                 QString::fromUtf8("\u3042x")},
        TextCase{"UnicodeWithoutFallback", R"({\rtf1\uc0 \u233 x\par})",
                 QString::fromUtf8("\u00e9x")},
        TextCase{"FallbackStopsAtGroupEnd", R"({\rtf1\uc3 {\u233}xy\par})",
                 QString::fromUtf8("\u00e9xy")},
        TextCase{"FallbackCountIsScoped", R"({\rtf1 {\uc0\u233}\u233xy\par})",
                 QString::fromUtf8("\u00e9\u00e9y")},
        TextCase{"NegativeUnicode", R"({\rtf1 \u-3913?\par})", QString::fromUtf8("\uf0b7")},
        TextCase{"LoneSurrogatesAndNonCharacters",
                 R"({\rtf1 a\u-10179?b\u-8704?c\u-2?\u65535?\u-10179?\u-8704?\u-10179?\par})",
                 QString::fromUtf8("a\ufffdb\ufffdc\ufffd\ufffd\U0001F600\ufffd")},
        TextCase{"ControlCharactersDropped", "{\\rtf1 a\\'0ab\\'0d\\u8233?c\\u0?d\\par}", "abcd"},
        TextCase{"LineEndsAreNoText", "{\\rtf1 a\r\nb\rc\nd\\par}", "abcd"},
        TextCase{"BackslashNewlineIsParagraph", "{\\rtf1 a\\\nb\\\r\nc}", "a\nb\nc"},
        TextCase{"LiteralTab", "{\\rtf1 a\tb\\par}", "a\tb"},
        TextCase{"SpaceAfterControlWordIsDelimiter", R"({\rtf1\b  two\b0 x\par})", " twox"},
        TextCase{"BinaryDataIsNoText", "{\\rtf1 a\\bin3 {}\\b\\par}", "ab"},
        TextCase{"BinaryInSkippedGroup", "{\\rtf1 a{\\*\\x\\bin2 }{}b\\par}", "ab"}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// Documents and fonts of the Macintosh: each code page decoded as its own, not as Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    MacCodePages, ReaderText,
    testing::Values(
        TextCase{
            "MacJapaneseDocumentAndFont",
            R"({\rtf1\mac\ansicpg10001{\fonttbl\f0\fnil\fcharset78 X;}\f0 \'82\'a8\'93\'c7\'82\'dd\'fd\par})",
            QString::fromUtf8("\u304a\u8aad\u307f\u00a9")},
        TextCase{"MacRomanDocument", R"({\rtf1\mac \'8e\'a5\'d0\par})",
                 QString::fromUtf8("\u00e9\u2022\u2013")},
        TextCase{"MacIcelandic", R"({\rtf1\mac\ansicpg10079 \'8e\'dc\'dd\'a0\par})",
                 QString::fromUtf8("\u00e9\u00d0\u00f0\u00dd")},
        TextCase{"MacCyrillicFont", R"({\rtf1{\fonttbl{\f0\fcharset89 C;}}\f0 \'8f\'f0\'e8\par})",
                 QString::fromUtf8("\u041f\u0440\u0438")},
        TextCase{"MacGreekFont", R"({\rtf1{\fonttbl{\f0\fcharset85 G;}}\f0 \'e1\'e2\par})",
                 QString::fromUtf8("\u03b1\u03b2")},
        TextCase{"MacArabicFont", R"({\rtf1{\fonttbl{\f0\fcharset84 A;}}\f0 \'c7\'e4\'b1\'ac\par})",
                 QString::fromUtf8("\u0627\u0644\u0661\u060c")},
        TextCase{"MacHebrewFont",
                 R"({\rtf1{\fonttbl{\f0\fcharset83 H;}}\f0 \'f9\'ec\'e5\'ed\'a6\par})",
                 QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd\u20aa")},
        // Brackets and bar of right-to-left text, in Apple's order; the parentheses swapped.
        TextCase{"MacHebrewBrackets",
                 R"({\rtf1\mac\ansicpg10005 \'fb\'fc\'fd\'fe\'ff\'a8\'a9\par})", "}]{[|)("},
        // Bytes of two characters: a Yiddish ligature as Apple decomposes it, and lamed with
        // holam, less Apple's private-use hint; a byte of a private-use character alone.
        TextCase{"MacHebrewBytesOfSeveralCharacters",
                 R"({\rtf1\mac\ansicpg10005 \'81\'c0\'e0\'c2\'de\par})",
                 QString::fromUtf8("\u05f2\u05b7\u05dc\u05b9\u05d0\ufffd\u05b8")},
        TextCase{"MacChineseAndKoreanFonts",
                 R"({\rtf1{\fonttbl{\f0\fcharset81 T;}{\f1\fcharset80 S;}{\f2\fcharset79 K;}})"
                 R"(\f0\'a4\'a4\f1\'d6\'d0\f2\'c7\'d1\par})",
                 QString::fromUtf8("\u4e2d\u4e2d\ud55c")},
        TextCase{"MacCentralEuropeanCodePage", R"({\rtf1\mac\ansicpg10029 \'e4\par})",
                 QString::fromUtf8("\u0161")}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// Tables become one paragraph per row, cells separated by tabs.
INSTANTIATE_TEST_SUITE_P(
    Tables, ReaderText,
    testing::Values(
        TextCase{"Row",
                 R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row\pard after\par})",
                 "a\tb\nafter"},
        TextCase{"EmptyCells",
                 R"({\rtf1\trowd\pard\intbl\cell b\cell\cell\row\pard\intbl c\cell\cell\row})",
                 "\tb\t\nc\t"},
        TextCase{
            "WordRowEnd",
            R"({\rtf1\pard\intbl{x\cell}{y\cell}\pard\intbl{\trowd\cellx1\cellx2\row}\pard z\par})",
            "x\ty\nz"},
        TextCase{
            "NestedTable",
            R"({\rtf1\pard\intbl\itap2 a\nestcell b\nestcell{\*\nesttableprops\trowd\nestrow}{\nonesttables\par}\pard\intbl\itap1 c\cell\row})",
            "a\tb\tc"}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// Malformed input: no crash, no hang, and the text that can be read is read.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ReaderText,
    testing::Values(
        TextCase{"MissingClosingBraces", R"({\rtf1 a{\b b{\i c)", "abc"},
        TextCase{"ExtraClosingBraceEndsDocument", R"({\rtf1 a}b}c)", "a"},
        TextCase{"TruncatedControlWord", R"({\rtf1 a\pa)", "a"},
        TextCase{"TruncatedEscape", R"({\rtf1 a\')", "a"},
        TextCase{"TruncatedHalfEscape", R"({\rtf1 a\'4)", "a4"},
        TextCase{"TruncatedBackslash", "{\\rtf1 a\\", "a"},
        TextCase{"InvalidEscape", R"({\rtf1 a\'zzb)", "azzb"},
        TextCase{"TruncatedBinary", R"({\rtf1 a\bin100 xy)", "a"},
        TextCase{"TruncatedPicture", R"({\rtf1 a{\pict\pngblip 89504e)", "a"},
        TextCase{"CorruptPicture", R"({\rtf1 a{\pict\pngblip 0102030405}b})", "ab"},
        TextCase{
            "HugeNumbers",
            R"({\rtf1\fs999999999999999999\li-99999999999999\tx99999999999\f99999999999 a\u99999999999?b\par})",
            "ab"},
        TextCase{"HugeBinaryCount", R"({\rtf1 a\bin99999999999999 b})", "a"},
        TextCase{"HugeUnicodeSkip", R"({\rtf1 {\uc99999999999\u233 abc}d\par})",
                 QString::fromUtf8("\u00e9d")},
        TextCase{"LongControlWord", QByteArray("{\\rtf1 a\\") + QByteArray(100000, 'x') + " b}",
                 "ab"},
        TextCase{"DeepNesting",
                 QByteArray("{\\rtf1 a") + QByteArray(100000, '{') + "\\b b" +
                     QByteArray(100000, '}') + "c}",
                 "abc"},
        TextCase{"DeepNestingInSkippedGroup",
                 QByteArray("{\\rtf1 a{\\*\\x") + QByteArray(100000, '{') +
                     QByteArray(100000, '}') + "}b}",
                 "ab"},
        TextCase{"NestedPicture", R"({\rtf1 a{\pict\pngblip{\pict 00}01}b})", "ab"},
        TextCase{"TooManyTabStops",
                 QByteArray("{\\rtf1\\pard") + QByteArray("\\tx100").repeated(1000) + " a\\par}",
                 "a"},
        TextCase{"NulBytes", QByteArray("{\\rtf1 a\0b\\par}", 16), "ab"}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// Each paragraph as "text=marker": the number it shows, "*" for a bullet, "-" in no list.
QString markers(const QTextDocument &d)
{
    // Walks every block in order. A listed block whose item text is empty counts as a bullet, so
    // bulleted x reads "x=*" and the second item of a decimal list reads "b=2.".
    QStringList out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextList *list = b.textList();
        const QString marker = !list                       ? QStringLiteral("-")
                               : listItemText(b).isEmpty() ? QStringLiteral("*")
                                                           : listItemText(b);
        out << b.text() + QLatin1Char('=') + marker;
    }
    // Entries are joined by single spaces, so the list cases use paragraph texts without spaces to
    // keep entries apart.
    return out.join(QLatin1Char(' '));
}

// A decimal list (\ls1), a bulleted one (\ls2) and one whose level starts at 7 (\ls3).
const QByteArray kListTables =
    R"({\*\listtable{\list{\listlevel\levelnfc0\levelstartat1}\listid10})"
    R"({\list{\listlevel\levelnfc23}\listid20}{\list{\listlevel\levelnfc0\levelstartat7}\listid30}})"
    R"({\*\listoverridetable{\listoverride\listid10\ls1}{\listoverride\listid20\ls2})"
    R"({\listoverride\listid30\ls3})"
    R"({\listoverride\listid10\listoverridecount1{\lfolevel\listoverridestartat\levelstartat7}\ls4})"
    R"({\listoverride\listid10\listoverridecount1{\lfolevel\listoverridestartat)"
    R"({\listlevel\levelnfc0\levelstartat4}}\ls5})"
    R"({\listoverride\listid10{\lfolevel\levelstartat9}\ls6})"
    R"({\listoverride\listid10\ls99999999999}})";

// One list case: body follows kListTables inside the document group, and markers is the expected
// result of markers().
struct ListCase {
    const char *name;
    QByteArray body;
    QString markers;
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReaderLists : public testing::TestWithParam<ListCase> {};

// The numbers read are the numbers written: the document's own list, and again after a save.
TEST_P(ReaderLists, numbersAsWritten)
{
    // The tables come before the body, so every \ls number the body uses is defined before any
    // paragraph refers to it.
    const auto first = test::readRtf("{\\rtf1" + kListTables + GetParam().body + "}");
    EXPECT_EQ(markers(*first).toStdString(), GetParam().markers.toStdString());
    // Writing the first document and reading it back must give the same markers, so continuation
    // and start values survive a save.
    const auto second = test::readRtf(RtfWriter::write(first.get()));
    EXPECT_EQ(markers(*second).toStdString(), GetParam().markers.toStdString());
}

// In ContinuedAfterBullets, a, b and c share override 1 of list 10, so the bullets between them do
// not restart it and b is 2. Override 4 starts list 10 at 7 through \listoverridestartat. Override
// 6 has a level with \levelstartat9 but no \listoverridestartat, so One keeps the list's start of
// 1. \ls0, and an \ls the override table lacks, leave the paragraph in no list. The huge \ls in
// the body names the table's override for list 10, so big is 1.
INSTANTIATE_TEST_SUITE_P(
    Lists, ReaderLists,
    testing::Values(
        ListCase{"ContinuedAfterBullets",
                 R"(\pard\ls1 a\par\pard\ls2 x\par\pard\ls2 y\par\pard\ls1 b\par\pard\ls1 c\par)",
                 "a=1. x=* y=* b=2. c=3."},
        ListCase{"ContinuedAfterBodyText", R"(\pard\ls1 a\par\pard body\par\pard\ls1 b\par)",
                 "a=1. body=- b=2."},
        ListCase{"LevelStartsAtSeven", R"(\pard\ls3 Seven\par\pard\ls3 Eight\par)",
                 "Seven=7. Eight=8."},
        ListCase{"OverrideStartsAtSeven", R"(\pard\ls4 Seven\par)", "Seven=7."},
        ListCase{"OverrideRestatesTheLevel", R"(\pard\ls5 Four\par)", "Four=4."},
        ListCase{"OverrideLevelWithoutStartAtKeepsTheListsStart", R"(\pard\ls6 One\par)", "One=1."},
        ListCase{"NumberingStartsAtSeven",
                 R"(\pard{\*\pn\pnlvlbody\pndec\pnstart7{\pntxta .}}Seven\par)", "Seven=7."},
        ListCase{"ListZeroIsNoList", R"(\pard\ls1 a\par\pard\ls0 plain\par\pard\ls1 b\par)",
                 "a=1. plain=- b=2."},
        ListCase{"OverrideMissingFromTheTable", R"(\pard\ls1 a\par\pard\ls42 plain\par)",
                 "a=1. plain=-"},
        ListCase{"NumberingContinuationWithListZero",
                 R"(\pard\ls1 a\par\pard\ls1{\*\pn\pnlvlcont\ls0}plain\par\pard\ls1 b\par)",
                 "a=1. plain=- b=2."},
        ListCase{"HugeListNumbersAreClamped",
                 R"(\pard\ls99999999999 big\par\pard\ls-99999999999 neg\par)", "big=1. neg=-"}),
    [](const testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

// The reader must refuse input that does not open an RTF group, and leave the target document as
// it was.
TEST(RtfReader, refusesDataThatIsNotRtf)
{
    test::ensureApplication();
    QTextDocument document;
    // Known text in the document shows whether the failed reads below touched it.
    document.setPlainText("kept");
    EXPECT_FALSE(RtfReader::read("plain text", &document));
    EXPECT_FALSE(RtfReader::read("", &document));
    EXPECT_FALSE(RtfReader::read("{\\rt", &document));
    // Three failed reads in a row have left the text as it was.
    EXPECT_EQ(document.toPlainText(), "kept");
    // isRtf allows spaces and line ends before the opening brace.
    EXPECT_TRUE(RtfReader::isRtf(" \r\n{\\rtf1}"));
}

// Extreme values are bounded rather than dropped. \li-99999999 and \ri99999 both end at 31680
// twips in size, and 3 + 40 = 43 tab stops are cut to 32.
TEST(RtfReader, boundsNumbersAndTabStops)
{
    const auto d = test::readRtf(QByteArray("{\\rtf1\\pard\\li-99999999\\ri99999\\fs0") +
                                 QByteArray("\\tx100").repeated(3) +
                                 [] {
                                     QByteArray tabs;
                                     for (int i = 1; i <= 40; ++i)
                                         tabs += "\\tx" + QByteArray::number(i * 200);
                                     return tabs;
                                 }() +
                                 " a\\par}");
    const QTextBlockFormat f = d->begin().blockFormat();
    EXPECT_EQ(blockTwips(f, TextProperty::LeftIndentTwips), -31680);
    EXPECT_EQ(blockTwips(f, TextProperty::RightIndentTwips), 31680);
    EXPECT_EQ(tabStops(f).size(), 32);
    EXPECT_EQ(tabStops(f).first().positionTwips, 100);
    // \fs0 must still give a point size above zero.
    EXPECT_GT(d->begin().begin().fragment().charFormat().fontPointSize(), 0);
}

// Paragraph properties set after text but before \par apply to the whole paragraph, so a ends up
// with \li200 and centred, not \li100. \pard then resets c to no indent.
TEST(RtfReader, paragraphTakesTheFormatInForceAtItsMark)
{
    const auto d = test::readRtf(R"({\rtf1\pard\li100 a\qc\li200 b\par\pard c\par})");
    const QTextBlockFormat first = d->begin().blockFormat();
    EXPECT_EQ(blockTwips(first, TextProperty::LeftIndentTwips), 200);
    EXPECT_EQ(first.alignment(), Qt::AlignHCenter);
    EXPECT_EQ(blockTwips(d->lastBlock().blockFormat(), TextProperty::LeftIndentTwips), 0);
}

// \fs counts half-points, so \fs30 is 15 points. The group around b sets bold and italic only
// until its brace. \plain resets to font f0 at 12 points, dropping \f1 and the size.
TEST(RtfReader, groupsScopeCharacterFormatsAndPlainResetsThem)
{
    const auto d = test::readRtf(
        R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier;}}\f1\fs30 a{\b\i b}c\plain d\par})");
    QStringList runs;
    for (auto it = d->begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        // Each fragment becomes text:families:size:weight:italic, where 400 and 700 are QFont's
        // normal and bold weights.
        runs << QStringLiteral("%1:%2:%3:%4:%5")
                    .arg(it.fragment().text(), f.fontFamilies().toStringList().join(','))
                    .arg(f.fontPointSize())
                    .arg(f.fontWeight())
                    .arg(f.fontItalic());
    }
    EXPECT_EQ(runs, QStringList({"a:Courier:15:400:0", "b:Courier:15:700:1", "c:Courier:15:400:0",
                                 "d:Arial:12:400:0"}));
}

TEST(RtfReader, fontTablesOfTheUnicodeGroup)
{
    // The Unicode names of "\ud" are the fonts' names; a run naming a font the table lacks
    // keeps the document's default font (and its code page).
    const QByteArray rtf =
        R"({\rtf1\deff0{\upr{\fonttbl{\f0\fnil Arial;}{\f1\fnil\fcharset128 MS Gothic;}})"
        R"({\*\ud{\fonttbl{\f0\fnil Arial;}{\f1\fnil\fcharset128 \u-211?\u-205?\u12468?;}}}})"
        R"(\f1 \'82\'a0\f7 x\'e9\par})";
    const auto first = test::readRtf(rtf);
    const auto second = test::readRtf(RtfWriter::write(first.get()));
    // The document as read and the one written and read again must give the same text and font
    // names, so the Unicode font name survives a save.
    for (const QTextDocument *d : {first.get(), second.get()}) {
        EXPECT_EQ(test::plainText(*d), QString::fromUtf8("\u3042x\u00e9"));
        QStringList runs;
        for (auto it = d->begin().begin(); !it.atEnd(); ++it)
            runs << it.fragment().text() + QLatin1Char(':') +
                        it.fragment().charFormat().fontFamilies().toStringList().join(',');
        EXPECT_EQ(runs, QStringList({QString::fromUtf8("\u3042:\uff2d\uff33\u30b4"),
                                     QString::fromUtf8("x\u00e9:Arial")}));
    }
}

TEST(RtfReader, colourTableWithoutAutomaticEntry)
{
    // Older writers start the table with a real colour: \cf0 is then that colour.
    const auto d = test::readRtf(
        R"({\rtf1{\colortbl\red0\green0\blue0;\red0\green128\blue0;}\cf0 a\cf1 b\highlight0 c\par})");
    // The first fragment, a, uses entry 0, a real black. The second holds b, and c as well if
    // \highlight0 changes nothing.
    auto it = d->begin().begin();
    EXPECT_EQ(it.fragment().charFormat().foreground().color(), QColor(0, 0, 0));
    ++it;
    EXPECT_EQ(it.fragment().charFormat().foreground().color(), QColor(0, 128, 0));
    EXPECT_FALSE(it.fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush));
}

// A \par at the very end closes the last paragraph without opening an empty one. "a\par" is one
// block, "a\par b" two, and "a\par\par" two, the second mark ending an empty paragraph. An empty
// document still has one block.
TEST(RtfReader, trailingParagraphMarkIsTheDocumentsLast)
{
    EXPECT_EQ(test::readRtf(R"({\rtf1 a\par})")->blockCount(), 1);
    EXPECT_EQ(test::readRtf(R"({\rtf1 a\par b})")->blockCount(), 2);
    EXPECT_EQ(test::readRtf(R"({\rtf1 a\par\par})")->blockCount(), 2);
    EXPECT_EQ(test::readRtf(R"({\rtf1})")->blockCount(), 1);
}

TEST(RtfReader, defaultTabWidth)
{
    const auto d = test::readRtf(R"({\rtf1\deftab567 a\tab b})");
    // \deftab is in twips and reaches the default text option through layoutFromTwips.
    EXPECT_DOUBLE_EQ(d->defaultTextOption().tabStopDistance(), layoutFromTwips(567));
    // A document without one gets RTF's half inch, whatever the document held before.
    ASSERT_TRUE(RtfReader::read(R"({\rtf1 a})", d.get()));
    EXPECT_DOUBLE_EQ(d->defaultTextOption().tabStopDistance(), layoutFromTwips(720));
}

// The expected U+2028 is Unicode's line separator, a break inside the paragraph rather than a new
// block.
TEST(RtfReader, lineBreakCodeOfTheEditor)
{
    // The editor's line-break command turns its marker into this control word.
    EXPECT_EQ(textOf(R"({\rtf1 a\lbr1 b\par})"), QString::fromUtf8("a\u2028b"));
}

TEST(RtfReader, pictureFromBinaryData)
{
    test::ensureApplication();
    // A real 3 by 2 PNG, embedded with \bin. The count given to \bin must equal the byte count
    // exactly, and a single space delimits it from the data.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const auto d = test::readRtf("{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\bin" +
                                 QByteArray::number(png.size()) + " " + png + "}}b}");
    // U+FFFC stands in the text where the picture is.
    EXPECT_EQ(test::plainText(*d), QStringLiteral("a\uFFFCb"));
    auto it = d->begin().begin();
    ++it;
    const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
    ASSERT_TRUE(f.isValid());
    // Without a goal size the picture is taken at 96 pixels to the inch.
    EXPECT_EQ(f.intProperty(TextProperty::ImageWidthTwips), 45);
    // The resource stored under the format's name holds the PNG bytes exactly as given.
    EXPECT_EQ(d->resource(QTextDocument::ImageResource, QUrl(f.name())).toByteArray(), png);
}

TEST(RtfReader, deepNestingKeepsOuterState)
{
    // Groups beyond the depth bound share their parent's state; closing them returns to it.
    const auto d = test::readRtf(QByteArray("{\\rtf1 {\\b a") + QByteArray(300, '{') + "\\i b" +
                                 QByteArray(300, '}') + "c}d}");
    // Bold set in the first inner group holds for a, b and c. The 300 inner braces open and close
    // around b, and only the brace after c leaves the bold group, so d is not bold.
    QStringList runs;
    for (auto it = d->begin().begin(); !it.atEnd(); ++it)
        runs << it.fragment().text() +
                    (it.fragment().charFormat().fontWeight() == QFont::Bold ? "+" : "-");
    EXPECT_EQ(runs.join(' '), "a+ b+ c+ d-");
}

TEST(RtfReader, insertReplacesTheSelection)
{
    test::ensureApplication();
    QTextDocument document;
    QTextCursor c(&document);
    // Builds "start end" in one centred paragraph; positions 6 to 9 then select "end".
    c.insertText("start end");
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.setPosition(6);
    c.setPosition(9, QTextCursor::KeepAnchor); // "end"
    // The RTF holds two paragraphs: the first ends with its own \par, the second has none.
    ASSERT_TRUE(RtfReader::insert(R"({\rtf1\pard\li720 one\par\pard{\b two}})", c));

    // The selection is replaced. "start " and the first RTF paragraph form one block, and two ends
    // up in the block that kept the centred format.
    EXPECT_EQ(test::plainText(document), "start one\ntwo");
    // The paragraph ended by the inserted mark takes the RTF's format; the rest keeps its own.
    EXPECT_EQ(blockTwips(document.begin().blockFormat(), TextProperty::LeftIndentTwips), 720);
    EXPECT_EQ(document.lastBlock().blockFormat().alignment(), Qt::AlignHCenter);
    // The cursor ends after the inserted text; characterCount counts the final paragraph
    // separator, hence the minus one.
    EXPECT_EQ(c.position(), document.characterCount() - 1);

    // One undo step takes it all back.
    document.undo();
    EXPECT_EQ(test::plainText(document), "start end");
}

// Unlike a whole-document read, an insert keeps the trailing \par. Inserted at position 1 of "xy",
// it splits the block into "xa" and "y".
TEST(RtfReader, insertKeepsAFinalParagraphMark)
{
    test::ensureApplication();
    QTextDocument document;
    document.setPlainText("xy");
    QTextCursor c(&document);
    c.setPosition(1);
    ASSERT_TRUE(RtfReader::insert(R"({\rtf1 a\par})", c));
    EXPECT_EQ(test::plainText(document), "xa\ny");
    // Input that is not RTF is refused and leaves the document as it was.
    EXPECT_FALSE(RtfReader::insert("not rtf", c));
    EXPECT_EQ(test::plainText(document), "xa\ny");
}

} // namespace
