/*
 * Builds a long rich-text document for printing tests, with words drawn from a fixed pseudo-random
 * sequence, so that the same section count always gives the same text. Words keeps a small linear
 * congruential generator and picks words from a fixed vocabulary to make capitalised sentences.
 * fillLongDocument writes every section through one cursor, starting each paragraph through a
 * shared lambda that formats the document's existing empty block the first time and inserts new
 * blocks afterwards. A new Words object starts from the same state, so the text depends only on
 * the order of sentence calls.
 */
#include "longdocument.h"

#include <QColor>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace printingtest {

namespace {

// Lengths in the formats are screen pixels, as the rich text box sets them (15 twips each).
constexpr qreal pixelsPerInch = 96;

// Each instance starts from state 7. Two documents filled with the same section count therefore
// get the same words.
class Words {
public:
    QString sentence(int words)
    {
        static const QStringList vocabulary = {
            QStringLiteral("jardin"),      QStringLiteral("feuille"),   QStringLiteral("racine"),
            QStringLiteral("été"),         QStringLiteral("lumière"),   QStringLiteral("au"),
            QStringLiteral("de"),          QStringLiteral("la"),        QStringLiteral("floraison"),
            QStringLiteral("graines"),     QStringLiteral("semées"),    QStringLiteral("un"),
            QStringLiteral("arrosage"),    QStringLiteral("régulier"),  QStringLiteral("et"),
            QStringLiteral("les"),         QStringLiteral("tiges"),     QStringLiteral("hautes"),
            QStringLiteral("observation"), QStringLiteral("du"),        QStringLiteral("sol"),
            QStringLiteral("humide"),      QStringLiteral("pousse"),    QStringLiteral("vers"),
            QStringLiteral("printemps"),   QStringLiteral("botanique"), QStringLiteral("espèce"),
        };
        QString text;
        for (int i = 0; i < words; ++i) {
            // The 27 vocabulary entries are picked by the generator's value modulo 27. From state
            // 7, the first value is 19564, which gives entry 16, "tiges", so the first sentence
            // starts with "Tiges".
            QString word = vocabulary[next() % vocabulary.size()];
            // Only the first letter is raised, so "été" opening a sentence becomes "Été".
            if (i == 0)
                word[0] = word[0].toUpper();
            text += (i ? QStringLiteral(" ") : QString()) + word;
        }
        // The trailing full stop and space let sentences be joined straight into running text.
        return text + QStringLiteral(". ");
    }

private:
    unsigned next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which keeps the sequence fixed on every platform.
        m_state = m_state * 1103515245u + 12345u;
        // Keeps bits 16 to 30 of the state, giving a value from 0 to 32767.
        return (m_state >> 16) & 0x7fff;
    }
    unsigned m_state = 7;
};

} // namespace

void fillLongDocument(QTextDocument &document, int sections)
{
    Words words;
    QTextCursor cursor(&document);
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("Liberation Serif")});
    body.setFontPointSize(12);
    bool first = true;
    // A QTextDocument always holds one block. Formatting that block for the first paragraph avoids
    // leaving an empty paragraph at the start of the document.
    auto paragraph = [&](const QTextBlockFormat &format, const QTextCharFormat &chars) {
        if (first) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(chars);
            first = false;
        } else {
            cursor.insertBlock(format, chars);
        }
    };

    // Sections count from 1, and the number appears in each heading.
    for (int s = 1; s <= sections; ++s) {
        QTextBlockFormat heading;
        // Lengths are screen pixels, per the comment above: 24 pixels (a quarter inch) before the
        // heading and 12 after it.
        heading.setTopMargin(pixelsPerInch / 4);
        heading.setBottomMargin(pixelsPerInch / 8);
        QTextCharFormat headingChars = body;
        headingChars.setFontPointSize(16);
        headingChars.setFontWeight(QFont::Bold);
        paragraph(heading, headingChars);
        cursor.insertText(QStringLiteral("Section %1 ").arg(s) + words.sentence(4), headingChars);

        QTextBlockFormat text;
        text.setAlignment(Qt::AlignJustify);
        text.setTextIndent(pixelsPerInch / 2);
        text.setBottomMargin(pixelsPerInch / 12);
        for (int p = 0; p < 3; ++p) {
            paragraph(text, body);
            cursor.insertText(words.sentence(12) + words.sentence(9), body);
            QTextCharFormat run = body;
            // The style of the middle run rotates with section and paragraph. In section 1, the
            // three paragraphs get bold, then underline with colour, then 14 points.
            switch ((s + p) % 4) {
            case 0:
                run.setFontItalic(true);
                break;
            case 1:
                run.setFontWeight(QFont::Bold);
                break;
            case 2:
                run.setFontUnderline(true);
                run.setForeground(QColor(0x20, 0x40, 0xa0));
                break;
            default:
                run.setFontPointSize(14);
                break;
            }
            cursor.insertText(words.sentence(7), run);
            cursor.insertText(words.sentence(15) + words.sentence(11), body);
        }

        QTextBlockFormat quote;
        quote.setLeftMargin(pixelsPerInch);
        quote.setRightMargin(pixelsPerInch / 2);
        quote.setBottomMargin(pixelsPerInch / 12);
        QTextCharFormat quoteChars = body;
        quoteChars.setFontItalic(true);
        quoteChars.setFontPointSize(11);
        paragraph(quote, quoteChars);
        cursor.insertText(words.sentence(20) + words.sentence(14), quoteChars);

        QTextList *list = nullptr;
        // The first item creates the list and later items join it. list starts null for each
        // section, so every section gets a new list.
        for (int i = 0; i < 3; ++i) {
            paragraph(QTextBlockFormat(), body);
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
            // The items are sentences of 6, 9 and 12 words.
            cursor.insertText(words.sentence(6 + 3 * i), body);
        }

        QTextBlockFormat rows;
        // Tab stops at 192 and 384 pixels, which are two and four inches.
        rows.setTabPositions({QTextOption::Tab(pixelsPerInch * 2, QTextOption::LeftTab),
                              QTextOption::Tab(pixelsPerInch * 4, QTextOption::LeftTab)});
        for (int r = 0; r < 2; ++r) {
            paragraph(rows, body);
            cursor.insertText(QStringLiteral("Relevé %1\tparcelle %2\t%3 plants")
                                  .arg(s)
                                  .arg(r + 1)
                                  .arg((s * 7 + r * 3) % 50),
                              body);
        }

        QTextBlockFormat airy;
        // 150 percent proportional height is one-and-a-half line spacing.
        airy.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        airy.setBottomMargin(pixelsPerInch / 12);
        paragraph(airy, body);
        cursor.insertText(words.sentence(18) + words.sentence(16), body);
    }
}

} // namespace printingtest
