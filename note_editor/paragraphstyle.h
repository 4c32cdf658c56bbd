#pragma once

#include <QString>
#include <cstdint>

class QLineEdit;

// A paragraph's format as the paragraph window shows it and the style slots keep it. Lengths
// are twips.
struct StyleParagraphe {
    std::int32_t RightIndent = 0;
    std::int32_t LeftIndent = 0;    // the first line's indent from the left edge
    std::int32_t HangingIndent = 0; // the following lines, from the first line
    std::int32_t LeftFront = 0;     // LeftIndent + HangingIndent: where the following lines start
    std::int32_t SpaceBefore = 0;
    std::int32_t SpaceAfter = 0;
    // Up to 100: twentieths of a line (20 single, 25, 30, 40 double); above: an exact height.
    std::int32_t LineSpacing = 0;
    std::int32_t Alignment = 0; // 0 left, 1 right, 2 centre
    QString FontName;
    QString FontSize; // in points, with a decimal point
    friend bool operator==(const StyleParagraphe &, const StyleParagraphe &) = default;
};

// This thread's current paragraph format: what the paragraph window last showed or set, what
// a style is saved from and read into.
StyleParagraphe &StyleCourant();
// This thread's wrap width of the editor's box (0: the box's own width), saved and applied with
// each style.
std::int32_t &MargeDroite();

// A decimal-comma number: digits and at most one comma ("5," and ",5" too), and "-" where
// `admitMinus`. Empty is not a number.
bool EstNombreDecimal(const QString &text, bool admitMinus);
// What a millimetre box holding `text` shows: trimmed, "." read as ",", "0" for what is not a
// number; an emptied box stays empty.
QString normalisedNumber(const QString &text);
// Normalises the box's text; writes it back only when it changes.
void NormaliserNombre(QLineEdit &box);

// The store's application name for the host's application name: a full path gives its file's
// base name, without the extension.
QString styleApplication(const QString &pNomAppli);
// The section of a style slot: "PenntSty" and the last character of the slot's name.
QString styleSection(const QString &styleName);

// Writes the record and MargeDroite into the style's section, the eleven keys in one write of
// the store: a failure (error 75) leaves the slot as it was.
void SauverStyleReg(const QString &appName, const QString &styleName, const StyleParagraphe &style);
// Reads the style's section into the record and MargeDroite, each key that is missing taking its
// default, every key from one reading of the store. Every value is converted before anything
// changes: one that the editor's box would not take (not a number, a NUL, an alignment or a size
// out of its range) raises 13 or 380 naming the slot, the key and the value; an entry that is not a
// text (a JSON number, null, a list; the section or the application itself) raises 13 naming it as
// stored; a store that cannot be read, or that another program keeps rewriting, raises its error
// (75). Either way the record and MargeDroite stay as they were.
void LireStyleReg(const QString &appName, const QString &styleName, StyleParagraphe &style);
