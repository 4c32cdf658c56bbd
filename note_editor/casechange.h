#pragma once

#include <QString>

class QTextDocument;

// Changing the case of letters in a rich text document, one character for another, so the text
// keeps its length and each character its own format.
enum class CaseChange { Upper, Lower, Title };

// The text with its letters changed. Under Title a letter is upper-cased when it is the text's
// first character (`followsBlank` says whether what came before was a blank) or follows a blank
// (space, tab, line or paragraph break); every other letter is lower-cased.
QString changedCase(const QString &text, CaseChange change, bool followsBlank = true);

// Changes the letters between two document positions in place, as one undo step; each run of
// characters keeps its character format. False when nothing needed a change.
bool changeCase(QTextDocument *document, int start, int end, CaseChange change);
