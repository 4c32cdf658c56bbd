// Case changes: letter for letter, each character keeping its format, one undo step.
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "casechange.h"
#include "undonames.h"

TEST(CaseChange, LettersChangeOneForOne)
{
    // Each row gives a text, the change, whether the text comes right after a blank, and the text
    // expected from changedCase.
    const struct {
        const char *text;
        CaseChange change;
        // When false, the first letter does not start a word, so "suite" keeps its lowercase s
        // under Title.
        bool followsBlank;
        const char *expected;
    } cases[] = {
        {"le ROI des belges", CaseChange::Title, true, "Le Roi Des Belges"},
        {"le ROI des belges", CaseChange::Upper, true, "LE ROI DES BELGES"},
        {"le ROI des belges", CaseChange::Lower, true, "le roi des belges"},
        // Only blanks start a word; a selection starts one whatever came before.
        {"jean-PIERRE l'ÉTÉ\tdeux\nTROIS\u2029quatre", CaseChange::Title, true,
         "Jean-pierre L'été\tDeux\nTrois\u2029Quatre"},
        {"suite", CaseChange::Title, false, "suite"},
        {"œuvre ÿ ß ǆ", CaseChange::Upper, true, "ŒUVRE Ÿ ß Ǆ"},
        {"", CaseChange::Title, true, ""},
        {"  12 ,;", CaseChange::Upper, true, "  12 ,;"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString out = changedCase(text, c.change, c.followsBlank);
        EXPECT_EQ(out, QString::fromUtf8(c.expected)) << c.text;
        // The length must not change, so a letter whose other case takes a different number of
        // characters stays as it is, as ß does under Upper.
        EXPECT_EQ(out.size(), text.size()) << c.text;
    }
}

TEST(CaseChange, EachCharacterKeepsItsFormatInOneUndoStep)
{
    QTextDocument document;
    QTextCursor c(&document);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({QStringLiteral("Times New Roman")});
    c.insertText(QStringLiteral("avant le "), plain);
    c.insertText(QStringLiteral("ROI"), bold);
    c.insertText(QStringLiteral(" des"), plain);
    c.insertBlock();
    c.insertText(QStringLiteral("belges"), plain);
    const QString before = document.toPlainText();

    // From "le" to the end.
    ASSERT_TRUE(changeCase(&document, 6, document.characterCount() - 1, CaseChange::Title));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("avant Le Roi Des\nBelges"));
    // "ROI" covers positions 9 to 11. A cursor at position + 1 reports the format of the character
    // just before it, which is the one at position.
    for (int position = 9; position <= 11; ++position) {
        QTextCursor at(&document);
        at.setPosition(position + 1);
        EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold) << position;
        EXPECT_EQ(at.charFormat().fontFamilies().toStringList(),
                  QStringList{QStringLiteral("Times New Roman")});
    }
    QTextCursor after(&document);
    // A cursor at 13 reads the format of the blank at 12, right after "ROI".
    after.setPosition(13);
    EXPECT_NE(after.charFormat().fontWeight(), QFont::Bold) << "the blank after it stays plain";
    // Already in that case: nothing to change, and no step to undo for it.
    EXPECT_FALSE(changeCase(&document, 6, document.characterCount() - 1, CaseChange::Title));
    // One undo takes the whole change back.
    document.undo();
    EXPECT_EQ(document.toPlainText(), before);
}

TEST(UndoNames, WordsOfTheUndoKinds)
{
    const char *const words[] = {"Der Action",    "Frappe", "Suppr.",
                                 "Glisser/Dépl.", "Couper", "Coller"};
    // Kinds 0 to 5 each have a word. Kinds 6, 100 and -1 give an empty string.
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_EQ(NomTypeAction(kind), QString::fromUtf8(words[kind]));
    for (int kind : {6, 100, -1})
        EXPECT_EQ(NomTypeAction(kind), QString()) << kind;
}
