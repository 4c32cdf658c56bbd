#pragma once

// Selecting the word, sentence, paragraph or display line around the insertion point of the
// editor's text. The selection never takes in a delimiter.

void SelMot();
void SelPhrase();
void SelParagraphe();
// The whole display line (as wrapped in the box), without its line break. `Err` is left False.
void SelLigne(bool &Err);
