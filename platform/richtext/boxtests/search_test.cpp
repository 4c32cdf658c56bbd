#include "boxtest.h"

namespace ctl::test {
namespace {

using SearchTest = BoxTest;

TEST_F(SearchTest, FindWithEachOption)
{
    box->setText("Cat catalog\r\ncat, CAT");
    struct Case {
        const char *what;
        int start, end, options, found;
    } cases[] = {
        {"cat", 0, -1, 0, 0},
        {"cat", 1, -1, 0, 4},
        {"cat", 1, -1, RichTextBox::MatchCase, 4},
        {"Cat", 1, -1, RichTextBox::MatchCase, -1},
        {"cat", 1, -1, RichTextBox::WholeWord, 13},
        {"cat", 14, -1, RichTextBox::WholeWord, 18},
        {"cat", 14, -1, RichTextBox::WholeWord | RichTextBox::MatchCase, -1},
        {"cat", 1, 6, 0, -1}, // the match must end before the end
        {"cat", 1, 7, 0, 4},
        {"g\r\nc", 0, -1, 0, 10}, // across a paragraph break
        {"dog", 0, -1, 0, -1},
        {"cat", 50, -1, 0, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(box->Find(c.what, c.start, c.end, c.options), c.found)
            << c.what << " " << c.start << " " << c.end << " " << c.options;
}

TEST_F(SearchTest, FindSelectsTheMatchUnlessNoHighlight)
{
    box->setText("one two two");
    EXPECT_EQ(box->Find("two", 0), 4);
    EXPECT_EQ(box->SelStart(), 4);
    EXPECT_EQ(box->SelLength(), 3);
    EXPECT_EQ(box->Find("two", 5, QVariant(), RichTextBox::NoHighlight), 8);
    EXPECT_EQ(box->SelStart(), 4);
    // Without a start, the search begins at the selection.
    box->setSelStart(5);
    EXPECT_EQ(box->Find("two"), 8);
}

TEST_F(SearchTest, SpanExtendsTheSelection)
{
    const QString delimiters = QStringLiteral(" ,;:.?!\r\n");
    box->setText("Un. Deux trois, quatre");
    select(11, 0); // inside "trois"
    box->Span(delimiters, false, true);
    EXPECT_EQ(box->SelStart(), 9);
    EXPECT_EQ(box->SelLength(), 2);
    box->Span(delimiters, true, true);
    EXPECT_EQ(box->SelText(), "trois");
    // Defaults: forward over the characters in the set.
    select(3, 0);
    box->Span(" ");
    EXPECT_EQ(box->SelLength(), 1);
    select(11, 0);
    box->Span(".?!", false, true);
    EXPECT_EQ(box->SelText(), " Deux tr");
}

TEST_F(SearchTest, UpToMovesTheCaret)
{
    box->setText("abc def\r\nghi");
    select(1, 0);
    box->UpTo(" \r\n");
    EXPECT_EQ(box->SelStart(), 3);
    EXPECT_EQ(box->SelLength(), 0);
    box->UpTo(" ", true, true); // up to the first character not a blank
    EXPECT_EQ(box->SelStart(), 4);
    box->UpTo("\n"); // stops at the LF: a caret between CR and LF ends the paragraph
    EXPECT_EQ(box->SelStart(), 7);
    select(10, 0);
    box->UpTo(" ", false);
    EXPECT_EQ(box->SelStart(), 4);
    box->UpTo("#");
    EXPECT_EQ(box->SelStart(), box->textLength());
}

} // namespace
} // namespace ctl::test
