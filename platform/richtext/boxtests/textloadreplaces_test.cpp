// A text file loaded into a box that holds a document, or text set as its Text or as TextRTF that
// is not RTF, gives that text and nothing of the old document: no picture, list item, table cell,
// hidden or highlighted text that the same text in a new box does not give. The text starts in
// the font, size and colour of the old text's start, as it always has.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>

#include "boxtest.h"
#include "errornumber.h"
#include "richtext/paraformat.h"
#include "richtext/textformats.h"
#include "system/filelayer.h"

namespace ctl::test {
namespace {

// What a document holds beyond its text, paragraph by paragraph: its text, whether it is a list
// item or in a table, and the objects its characters and its mark are formatted as (P a picture,
// C a table cell), and whether they are hidden (H) or highlighted (M).
QStringList structure(const QTextDocument *document)
{
    const auto object = [](const QTextCharFormat &format) {
        QString seen;
        switch (format.objectType()) {
        case QTextFormat::NoObject:
            break;
        case QTextFormat::ImageObject:
            seen = QStringLiteral("P");
            break;
        case QTextFormat::TableCellObject:
            seen = QStringLiteral("C");
            break;
        default:
            seen = QStringLiteral("?");
            break;
        }
        if (format.boolProperty(TextProperty::Hidden))
            seen += QStringLiteral("H");
        if (format.hasProperty(QTextFormat::BackgroundBrush))
            seen += QStringLiteral("M");
        return seen;
    };
    QStringList paragraphs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString seen = block.text();
        if (block.textList())
            seen += QStringLiteral(" | list item");
        if (QTextCursor(block).currentTable())
            seen += QStringLiteral(" | in a table");
        QString objects = object(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            objects += object(it.fragment().charFormat());
        if (!objects.isEmpty())
            seen += QStringLiteral(" | objects ") + objects;
        paragraphs.append(seen);
    }
    return paragraphs;
}

// RTF whose first character is a small picture, in the document's default font, size and colour,
// the text after it in others of its own.
QString pictureFirst()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral(
               "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
               "\\f0\\fs28\\cf1{\\pict\\pngblip\\picw6\\pich4\\picwgoal900\\pichgoal600 ") +
           QString::fromLatin1(png.toHex()) + QStringLiteral("} apr\\'e8s\\par second}");
}

// The font, size and colour of the first character.
QStringList startLook(RichTextBox &box)
{
    box.setSelStart(0);
    box.setSelLength(1);
    return {box.SelFontName().toString(), box.SelFontSize().toString(), box.SelColor().toString()};
}

// One document a text replaces; `list` when what it holds is a list.
struct Old {
    const char *name;
    std::function<void()> make;
    bool list = false;
};

class TextLoadReplaces : public BoxTest {
protected:
    void freshBox()
    {
        box = std::make_unique<RichTextBox>();
        box->resize(400, 300);
        box->show();
    }
    // Documents that hold at their start what no text of their own gives.
    QList<Old> olds();
    QTemporaryDir dir;
};

QList<Old> TextLoadReplaces::olds()
{
    return {
        {"picture first", [&] { box->setTextRTF(pictureFirst()); }},
        {"bulleted first paragraph",
         [&] {
             box->setText(QStringLiteral("un\r\ndeux"));
             select(0, 2);
             box->setSelFontName(QStringLiteral("Courier New"));
             box->setSelFontSize(14);
             box->setSelColor(0xC80000);
             box->setSelBullet(true);
         },
         true},
        {"numbered paragraphs",
         [&] {
             box->setText(QStringLiteral("un\r\ndeux"));
             select(0, 5);
             ParaFormat numbers;
             numbers.mask = ParaFormat::Numbering;
             numbers.numbering = ParaFormat::ArabicNumbers;
             ASSERT_TRUE(box->setParaFormat(numbers));
         },
         true},
        {"table pasted, its first cell empty and coloured",
         [&] {
             auto *table = new QMimeData;
             table->setHtml(QStringLiteral("<table border=1 cellpadding=4><tr><td "
                                           "bgcolor='#ff0000'></td><td>b</td></tr></table>"));
             QApplication::clipboard()->setMimeData(table);
             box->paste();
         }},
        {"hidden text first",
         [&] {
             box->setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24"
                                            "{\\v cache}visible\\par second}"));
         }},
        {"highlighted first word",
         [&] {
             box->setTextRTF(QStringLiteral(
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green255\\blue0;}"
                 "\\f0\\fs24{\\highlight1 marqu\\'e9}e normale\\par second}"));
         }},
    };
}

TEST_F(TextLoadReplaces, NothingOfTheOldDocumentComesWithTheText)
{
    const QByteArray files[] = {"ligne un\r\nligne deux", "", "\r\nseconde ligne"};
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    for (const QByteArray &bytes : files) {
        ASSERT_TRUE(FileLayer::writeFile(path, bytes));
        freshBox();
        box->LoadFile(path, RichTextBox::TextFile);
        const QString text = box->Text();
        const QStringList expected = structure(box->document());
        for (const Old &old : olds()) {
            const std::string row =
                std::string(old.name) + ", file \"" + bytes.toStdString() + "\"";
            freshBox();
            old.make();
            const QStringList look = startLook(*box);
            ASSERT_NE(structure(box->document()), expected) << row << ": the old document";

            box->LoadFile(path, RichTextBox::TextFile);
            EXPECT_EQ(box->Text(), text) << row;
            EXPECT_EQ(structure(box->document()).join(u'/').toStdString(),
                      expected.join(u'/').toStdString())
                << row;
            EXPECT_EQ(startLook(*box), look) << row;
            box->setSelStart(0);
            // Text typed at the start is text: half of a surrogate pair alone is refused.
            box->setSelText(QString(QChar(0xD800)));
            const QString saved = dir.filePath(QStringLiteral("saved.rtf"));
            EXPECT_EQ(errorNumber([&] { box->SaveFile(saved, RichTextBox::RtfFile); }), 5) << row;
        }
    }
}

// Text set as the box's Text, or as TextRTF that is not RTF, takes the font, size and colour of
// the old start's character and nothing else of it: no picture, cell colour, hidden text or
// highlight. Saved as RTF and read back, it is still the text.
TEST_F(TextLoadReplaces, NothingOfTheOldDocumentComesWithTextSet)
{
    struct Setter {
        const char *name;
        void (RichTextBox::*set)(const QString &);
    };
    const Setter setters[] = {{"Text", &RichTextBox::setText},
                              {"TextRTF", &RichTextBox::setTextRTF}};
    const QString texts[] = {QStringLiteral("ligne un\r\nligne deux\r\n"), QString(),
                             QStringLiteral("\r\nseconde ligne")};
    for (const Setter &setter : setters) {
        for (const QString &text : texts) {
            freshBox();
            (box.get()->*setter.set)(text);
            const QString expectedText = box->Text();
            const QStringList expected = structure(box->document());
            for (const Old &old : olds()) {
                // Text set takes the old start's character format; what it does with the old
                // paragraphs is not in question here.
                if (old.list)
                    continue;
                const std::string row = std::string(setter.name) + " over " + old.name +
                                        ", text \"" + text.toStdString() + "\"";
                freshBox();
                old.make();
                const QStringList look = startLook(*box);
                ASSERT_NE(structure(box->document()), expected) << row << ": the old document";

                (box.get()->*setter.set)(text);
                EXPECT_EQ(box->Text(), expectedText) << row;
                EXPECT_EQ(structure(box->document()).join(u'/').toStdString(),
                          expected.join(u'/').toStdString())
                    << row;
                EXPECT_EQ(startLook(*box), look) << row;
                const QString rtf = box->TextRTF();
                freshBox();
                box->setTextRTF(rtf);
                EXPECT_EQ(box->Text(), expectedText) << row << ": read back from its RTF";
            }
        }
    }
}

} // namespace
} // namespace ctl::test
