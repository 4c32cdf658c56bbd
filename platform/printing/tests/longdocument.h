#pragma once

class QTextDocument;

namespace printingtest {

// Fills a document with numbered sections of varied paragraphs: a bold heading with space
// before and after, justified body text with a first-line indent and runs in italic, bold,
// underline, colour and a larger size, an indented quotation, bulleted items, rows with tab
// stops, and a paragraph at one-and-a-half spacing. The same sections give the same text.
void fillLongDocument(QTextDocument &document, int sections);

// Sections that fill about 300 A4 pages within margins of one inch.
constexpr int ThreeHundredPages = 485;

} // namespace printingtest
