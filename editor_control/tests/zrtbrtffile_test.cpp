// RTF documents with their page setup, header and footer: what a load puts in the page
// parameters (the header and footer fields no host can read), and what a failed load leaves.
#include <gtest/gtest.h>

#include <QFile>

#include "core/automationerror.h"
#include "richtext/box/richtextbox.h"
#include "scratchfolder.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// An RTF file as word processors write it, with `groups` between the tables and the text.
QByteArray rtfWith(const QByteArray &groups)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
           "{\\colortbl ;\\red0\\green0\\blue0;}\r\n" +
           groups + "\r\n\\pard\\f0\\fs20 Corps du texte\r\n\\par Suite\r\n\\par }\r\n";
}

// The values expected on one header or footer line: font size in points, alignment code and text.
struct Line {
    int size;
    int alignment;
    QString text;
};

// Compares size, alignment and text, and tags each failure with the case and with which line it
// was.
void expectLine(const HdrFtrPara &got, const Line &want, const char *what, const char *which)
{
    EXPECT_EQ(got.FontSize, want.size) << what << " " << which;
    EXPECT_EQ(got.Alignement, want.alignment) << what << " " << which;
    EXPECT_EQ(got.TextStr, want.text) << what << " " << which;
}

class zRTBRtfFile : public ScratchFolderTest {
protected:
    zRTB control;
    // The page parameters kept in the control's state; tests reset them and read them directly.
    docParam &doc() { return control.state().docParam; }
    // Writes the bytes under name in the scratch folder and loads them. The file name becomes the
    // default header text, so most cases use lettre.rtf.
    QString load(const QByteArray &bytes, const QString &name = QStringLiteral("lettre.rtf"))
    {
        QString path = write(name, bytes);
        control.LoadRtBFile(path);
        return path;
    }
};

TEST_F(zRTBRtfFile, HeaderAndFooterGroupsFillTheirLines)
{
    struct Case {
        const char *what;
        QByteArray groups;
        Line header;
        Line footer;
    };
    // What a file without the group leaves: size 10, alignment 2 and the file name for the header,
    // and "Page &p" for the footer.
    const Line noHeader{10, 2, "lettre.rtf"};
    const Line noFooter{10, 2, "Page &p"};
    // Sizes are half points: fs24 gives 12, fs28 14 and fs100 50, while a group without fs gives
    // 0. ql gives 0, qr 1 and qc 2; qj leaves the alignment as it was. The text is taken only
    // where insrsid comes before it; without it, size and alignment are still read, as the footer
    // in "no text marker" shows.
    const Case cases[] = {
        {"no group", "", noHeader, noFooter},
        {"right at 12 points",
         "{\\header \\pard\\plain \\qr \\fs24\\insrsid1 Mon titre\\par }",
         {12, 1, "Mon titre"},
         noFooter},
        {"no size",
         "{\\header \\pard\\plain \\ql\\insrsid1 Titre\\par }",
         {0, 0, "Titre"},
         noFooter},
        {"no text marker",
         "{\\header \\pard\\qc\\fs20 Titre\\par }{\\footer \\pard\\qr\\fs18 Bas\\par }",
         {10, 2, "lettre.rtf"},
         {9, 1, "Page &p"}},
        {"escapes and a Unicode character",
         "{\\header \\pard\\fs20\\insrsid1 Soci\\'e9t\\'e9 \\{A\\} \\u8364?\\par }",
         {10, 2, "Soci\u00e9t\u00e9 {A} \u20ac"},
         noFooter},
        {"a header right after a closing brace",
         "{\\*\\pgdsctbl{\\pgdsc0 Normal;}}{\\header \\pard\\qr\\fs24\\insrsid1 Apr\\'e8s\\par }",
         {12, 1, "Apr\u00e8s"},
         noFooter},
        {"a text held in an inner group",
         "{\\header \\pard\\plain {\\qr\\fs28\\insrsid1 Dans {\\b un} groupe}\\par }",
         {14, 1, "Dans un groupe"},
         noFooter},
        {"a footer with its text, no paragraph end",
         "{\\footer \\pard\\qc\\fs16\\insrsid7 Page &p sur 3}",
         noHeader,
         {8, 2, "Page &p sur 3"}},
        {"a justified header keeps the alignment it had, sizes of three digits",
         "{\\header \\pard\\qj\\fs100\\insrsid1 Grand\\par }",
         {50, 2, "Grand"},
         noFooter},
    };
    for (const Case &c : cases) {
        // Each case starts from an empty record, so nothing carries over from the case before.
        doc() = docParam{};
        doc().Header.Alignement = 2; // as a file without any header leaves it
        load(rtfWith(c.groups));
        expectLine(doc().Header, c.header, c.what, "header");
        expectLine(doc().Footer, c.footer, c.what, "footer");
        EXPECT_EQ(doc().Header.FontName, "Arial") << c.what;
        EXPECT_EQ(doc().Footer.FontName, "Arial") << c.what;
        // The header and footer groups never reach the body text.
        EXPECT_EQ(control.state().Rtb->Text(), "Corps du texte\r\nSuite") << c.what;
    }
}

TEST_F(zRTBRtfFile, HeaderAndFooterTextReadsAsTheBodyDoes)
{
    struct Case {
        const char *what;
        QByteArray head; // after "{\rtf1"
        QByteArray text; // in the body, the header and the footer alike
        QString expected;
    };
    const QByteArray fonts = "{\\fonttbl{\\f0\\fswiss Arial;}}";
    // Each case puts the same escaped text in the body, the header and the footer. The header
    // reader must therefore handle code pages, font character sets, symbol words and uc fallback
    // counts the way the box handles the body.
    const Case cases[] = {
        {"the document's code page", "\\ansi\\ansicpg1251\\deff0" + fonts,
         "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2", u"\u041f\u0440\u0438\u0432\u0435\u0442"_qs},
        {"another code page", "\\ansi\\ansicpg1250\\deff0" + fonts, "\\'b3\\'f3d\\'9f",
         u"\u0142\u00f3d\u017a"_qs},
        {"8-bit bytes as they stand", "\\ansi\\ansicpg1251\\deff0" + fonts, "\xcf\xf0\xe8",
         u"\u041f\u0440\u0438"_qs},
        {"the font's character set", "\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}",
         "\\'cf\\'f0", u"\u041f\u0440"_qs},
        {"symbol words", "\\ansi\\deff0" + fonts,
         "L\\rquote \\'e9t\\'e9 \\ldblquote ici\\rdblquote ",
         u"L\u2019\u00e9t\u00e9 \u201cici\u201d"_qs},
        {"two fallback characters", "\\ansi\\deff0" + fonts, "\\uc2\\u1055??A", u"\u041fA"_qs},
        {"a tab and a dash", "\\ansi\\deff0" + fonts, "a\\tab b\\emdash c", u"a\tb\u2014c"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray rtf = "{\\rtf1" + c.head +
                               "\r\n{\\header \\pard\\plain \\qc\\fs20\\insrsid1 " + c.text +
                               "\\par }{\\footer \\pard\\qc\\insrsid2 " + c.text +
                               "\\par }\r\n\\pard\\f0\\fs20 " + c.text + "\r\n\\par }\r\n";
        const QString path = load(rtf);
        EXPECT_EQ(control.state().Rtb->Text(), c.expected) << "the body";
        EXPECT_EQ(doc().Header.TextStr, c.expected);
        EXPECT_EQ(doc().Footer.TextStr, c.expected);
        // The reading step alone, on the file's source as text.
        doc().Header.TextStr.clear();
        QString source = control.FileToStr(path).toString();
        // The reading step takes the 1-based position of the group's opening brace, hence indexOf
        // plus one.
        qint32 pt = qint32(source.indexOf(QLatin1String("{\\header ")) + 1);
        // Called directly on the whole source, it must give the same text as the load did.
        control.fDcodHeader(source, pt);
        EXPECT_EQ(doc().Header.TextStr, c.expected) << "fDcodHeader";
    }
}

TEST_F(zRTBRtfFile, GroupsAndNumbersBeyondSixteenBitsLoad)
{
    // A header group after character 32,767, and A2 paper.
    const QByteArray fonts(40000, ' ');
    // The 40,000 spaces push the header group past character 32,767, and both paper sizes also
    // exceed 32,767.
    load(rtfWith("{\\*\\generator Banc;}" + fonts +
                 "{\\header \\pard\\qr\\fs24\\insrsid1 Loin\\par }\\paperw33676\\paperh47679"));
    expectLine(doc().Header, {12, 1, "Loin"}, "far", "header");
    EXPECT_EQ(doc().PaperWidth, 33676);
    EXPECT_EQ(doc().PaperLength, 47679);
    // A number beyond 32 bits takes the default.
    load(rtfWith("{\\*\\generator Banc;}\\paperw99999999999\\margl4294967296"));
    // Both words overflow 32 bits, so the width takes 11907 and the left margin takes 1140.
    EXPECT_EQ(doc().PaperWidth, 11907);
    // A default margin is held as an integer, while a margin read from the file is held as its
    // string, as the "1800" below shows.
    EXPECT_EQ(doc().LeftMargin, QVariant(1140));
}

TEST_F(zRTBRtfFile, TheHeadEndsAtTheFirstParagraphLineWhateverTheLineBreaks)
{
    struct Case {
        const char *what;
        QByteArray lineBreak;
    };
    const Case cases[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const Case &c : cases) {
        QByteArray rtf = rtfWith("{\\*\\generator Banc;}\\margl1800");
        // Every line break in the file becomes the case's break, so the end of the head must be
        // found with each kind.
        rtf.replace("\r\n", c.lineBreak);
        // Page words after the head are not read.
        rtf.replace("\\par Suite", "\\par Suite\\margr2000");
        doc() = docParam{};
        load(rtf);
        // margl in the head is read, while margr after the first line starting with "\par " is
        // not, so the right margin keeps 1140.
        EXPECT_EQ(doc().LeftMargin, QVariant(QStringLiteral("1800"))) << c.what;
        EXPECT_EQ(doc().RightMargin, QVariant(1140)) << c.what;
    }
    // Without a line beginning with "\par " every page field takes its default.
    load(rtfWith("{\\*\\generator Banc;}\\margl1800").replace("\\par", "\\line"));
    // With every \par replaced, no line starts with "\par ", so even the head's margl1800 is
    // dropped.
    EXPECT_EQ(doc().LeftMargin, QVariant(1140));
}

TEST_F(zRTBRtfFile, AFailedLoadLeavesDocumentRecordAndPathAsTheyWere)
{
    // A good load comes first; none of the failures below may change its path, name, header,
    // margin or text.
    const QString good = load(rtfWith("{\\*\\generator Banc;}{\\header \\pard\\qr\\fs24\\insrsid1 "
                                      "Titre\\par }\\margl1800"));
    const docParam before = doc();
    struct Case {
        const char *what;
        QString path;
    };
    const Case cases[] = {
        {"not RTF", write("faux.rtf", "Ceci n'est pas du RTF\r\n")},
        {"no such file", m_dir.filePath("absent.rtf")},
        {"a folder", m_dir.path()},
    };
    // A file that is not RTF, a missing path and a folder must each throw AutomationError and
    // leave the earlier state in place.
    for (const Case &c : cases) {
        QString path = c.path;
        EXPECT_THROW(control.LoadRtBFile(path), ctl::AutomationError) << c.what;
        EXPECT_EQ(control.docFilePath(), good) << c.what;
        EXPECT_EQ(doc().DocFileName, "lettre.rtf") << c.what;
        EXPECT_EQ(doc().Header.TextStr, before.Header.TextStr) << c.what;
        EXPECT_EQ(doc().LeftMargin, before.LeftMargin) << c.what;
        EXPECT_EQ(control.state().Rtb->Text(), "Corps du texte\r\nSuite") << c.what;
    }
}

TEST_F(zRTBRtfFile, TheReadingStepsAnswerOnTheirOwn)
{
    // Text stands before the group, so position 3, counted from 1, is the group's opening brace.
    QString rtf = QStringLiteral("x}{\\header \\pard\\qr\\fs24\\insrsid1 Seul\\par }");
    qint32 pt = 3;
    doc().DocFileName = QStringLiteral("nom.rtf");
    // The step answers an empty QVariant and puts its result in the document record.
    EXPECT_FALSE(control.fDcodHeader(rtf, pt).isValid());
    expectLine(doc().Header, {12, 1, "Seul"}, "direct", "header");
    // The footer step, given the same string and pt, fills the footer with the same line.
    EXPECT_FALSE(control.fDcodfooter(rtf, pt).isValid());
    expectLine(doc().Footer, {12, 1, "Seul"}, "direct", "footer");
    // A position outside the text reads an empty group.
    pt = 999;
    control.fDcodHeader(rtf, pt);
    // An empty group gives size 0, alignment 2 and, as text, the file name set above.
    expectLine(doc().Header, {0, 2, "nom.rtf"}, "outside", "header");

    QFile raw(write("texte.txt", "un\rdeux\nTrois\r\n\xe9t\xe9"));
    // FileToStr turns each lone CR and lone LF into CR LF and reads the 8-bit bytes as the
    // characters shown.
    EXPECT_EQ(control.FileToStr(raw.fileName()).toString(), "un\r\ndeux\r\nTrois\r\n\u00e9t\u00e9");
    // A missing file throws rather than answering an empty string.
    EXPECT_THROW(control.FileToStr(m_dir.filePath("absent.txt")), ctl::AutomationError);
}

} // namespace
