#pragma once

struct StyleParagraphe;

// The paragraph and character formats the menu bar and the paragraph window set on the editor's
// selection. On a note that may not be changed they change nothing; otherwise a failure of the
// box (a mixed selection where a value is needed) goes to the caller.

// Bold, italic, underline, strike-through: on unless on over the whole selection.
void BasculerGras();
void BasculerItalique();
void BasculerSouligne();
void BasculerBarre();
// All four off.
void CaracteresNormaux();
// The alignments end by giving the box the focus.
void AlignerGauche();
void AlignerDroite();
void AlignerCentre();
// Bullets on unless on over the whole selection; turned off, the hanging indent goes to 0.
void BasculerPuces();
// The first line's indent 150 twips right or left (no lower bound: the box keeps a negative
// indent).
void AugmenterRetrait();
void DiminuerRetrait();

// Applies the record and MargeDroite to the selection and sets the record's LeftFront.
void AppliquerStyle(StyleParagraphe &style);

// True when the note may not be changed (read-only, or handed to an outside editor).
bool noteReadOnly();
