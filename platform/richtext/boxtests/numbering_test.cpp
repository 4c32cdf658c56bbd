// The box shows list items with the numbers the document has.

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include "boxtest.h"
#include "richtext/listmarkers.h"
#include "richtext/listnumbering.h"

namespace ctl::test {
namespace {

// A list starting at 7 ("Seven", "Eight"), body text, then a decimal list interrupted by a
// bullet, whose numbers go on after it.
const char kLists[] =
    R"({\rtf1\ansi{\fonttbl{\f0\fswiss DejaVu Sans;}})"
    R"({\*\listtable{\list{\listlevel\levelnfc0\levelstartat1}\listid10})"
    R"({\list{\listlevel\levelnfc23}\listid20}{\list{\listlevel\levelnfc0\levelstartat7}\listid30}})"
    R"({\*\listoverridetable{\listoverride\listid10\ls1}{\listoverride\listid20\ls2})"
    R"({\listoverride\listid30\ls3}})"
    R"(\f0\fs24\pard\ls3\li720\fi-360 Seven\par Eight\par\pard Body\par)"
    R"(\pard\ls1\li720\fi-360 one\par\pard\ls2\li720\fi-360 bullet\par)"
    R"(\pard\ls1\li720\fi-360 two\par three\par})";

enum class View { Plain, Selected, Zoomed, Scrolled };

// Each paragraph's marker as the box draws it: "text=marker", "*" for a bullet.
QString markers(const QTextDocument &d)
{
    QStringList out;
    for (const ListMarker &m : listMarkers(d))
        out << m.block.text() + QLatin1Char('=') + (m.text.isEmpty() ? "*" : m.text);
    return out.join(QLatin1Char(' '));
}

class BoxNumbering : public BoxTest, public testing::WithParamInterface<View> {
protected:
    QImage shown()
    {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus(); // no caret in the pictures
        QApplication::processEvents();
        return box->grab().toImage();
    }
};

// Makes Qt's engine draw the same numbers itself: each list gets as many hidden items before
// its first as its numbers start past 1, and the items lose the mark that leaves their
// markers to the box.
void numberByQt(QTextDocument &d)
{
    QList<QTextList *> lists;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (QTextList *list = b.textList(); list && !lists.contains(list))
            lists.append(list);
        QTextBlockFormat f = b.blockFormat();
        markListItem(f, false);
        QTextCursor(b).setBlockFormat(f);
    }
    for (QTextList *list : lists) {
        const QTextBlock first = list->item(0);
        const int hidden = listStart(list->format()) - 1;
        const int at = first.position();
        QTextCursor c(first);
        for (int i = 0; i < hidden; ++i)
            c.insertBlock(first.blockFormat(), first.charFormat());
        QTextBlock b = d.findBlock(at);
        for (int i = 0; i < hidden; ++i, b = b.next())
            b.setVisible(false);
        d.markContentsDirty(at, hidden);
    }
}

TEST_P(BoxNumbering, showsTheDocumentsNumbers)
{
    box->setTextRTF(QString::fromLatin1(kLists));
    box->setHideSelection(false);
    switch (GetParam()) {
    case View::Plain:
        break;
    case View::Selected:
        select(5, 18); // from within "Seven" into "one"
        break;
    case View::Zoomed:
        ASSERT_TRUE(box->setZoom(3, 2));
        break;
    case View::Scrolled:
        box->resize(400, 80);
        QApplication::processEvents();
        qobject_cast<QTextEdit *>(box->editor())->verticalScrollBar()->setValue(45);
        ASSERT_EQ(qobject_cast<QTextEdit *>(box->editor())->verticalScrollBar()->value(), 45);
        break;
    }
    QTextDocument &d = *box->document();
    const QImage drawn = shown();

    EXPECT_EQ(markers(d), "Seven=7. Eight=8. one=1. bullet=* two=2. three=3.");

    // What it shows is what Qt's engine shows for those numbers.
    numberByQt(d);
    ASSERT_EQ(d.toPlainText(), "\n\n\n\n\n\nSeven\nEight\nBody\none\nbullet\n\ntwo\nthree");
    EXPECT_TRUE(listMarkers(d).isEmpty());
    const QImage reference = shown();
    ASSERT_EQ(drawn.size(), reference.size());
    EXPECT_TRUE(drawn == reference);
}

std::string viewName(const testing::TestParamInfo<View> &info)
{
    static const char *const kNames[] = {"Plain", "Selected", "Zoomed", "Scrolled"};
    return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Views, BoxNumbering,
                         testing::Values(View::Plain, View::Selected, View::Zoomed, View::Scrolled),
                         viewName);

// Items typed into a list, taken out of it, or numbered anew keep drawing the numbers they
// have.
TEST_F(BoxTest, editedListsKeepTheirNumbers)
{
    box->setTextRTF(QString::fromLatin1(kLists));
    QTextDocument &d = *box->document();
    QWidget *editor = box->editor();
    select(int(QStringLiteral("Seven\r\nEight").size()), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("Nine"));
    EXPECT_EQ(markers(d), "Seven=7. Eight=8. Nine=9. one=1. bullet=* two=2. three=3.");

    // Backspace at the start of an item takes it out of its list.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(markers(d), "Seven=7. Eight=8. one=1. bullet=* two=2. three=3.");

    // Numbering set on it again starts a list of its own, from 1; bullets set on a numbered
    // item show a bullet.
    box->setParaFormat([] {
        ParaFormat p;
        p.mask = ParaFormat::Numbering;
        p.numbering = ParaFormat::UpperCaseRoman;
        return p;
    }());
    EXPECT_EQ(markers(d), "Seven=7. Eight=8. Nine=I. one=1. bullet=* two=2. three=3.");
    select(0, 0);
    box->setSelBullet(true);
    EXPECT_EQ(markers(d), "Seven=* Eight=7. Nine=I. one=1. bullet=* two=2. three=3.");
}

} // namespace
} // namespace ctl::test
