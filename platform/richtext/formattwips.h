#pragma once

#include <QList>

class QTextBlockFormat;
class QTextCharFormat;

// Where the rich text box keeps the lengths it must give back exactly as set (twips), and how
// Qt's own layout fields follow from them. Every read and write of a paragraph or character
// length of the box goes through here.
namespace ctl::formattwips {

enum class Length { LeftIndent, RightIndent, FirstLineIndent, SpaceBefore, SpaceAfter };

int get(const QTextBlockFormat &format, Length length);
void set(QTextBlockFormat &format, Length length, int twips);

// Line spacing as RTF states it: 0 single; with `multiple`, a multiple of single spacing in
// 240ths; otherwise at least `twips` when positive, exactly -`twips` when negative.
struct LineSpacing {
    int twips = 0;
    bool multiple = false;
};
LineSpacing lineSpacing(const QTextBlockFormat &format);
void setLineSpacing(QTextBlockFormat &format, LineSpacing spacing);

// Tab stop positions in the order they were set.
QList<int> tabPositions(const QTextBlockFormat &format);
void setTabPositions(QTextBlockFormat &format, const QList<int> &positions);

// Qt's margins, indent, line height and tab positions from the twips above; a list item's
// hanging first line keeps its text at the left indent, where its marker hangs.
void applyLayout(QTextBlockFormat &format, bool listItem);

// Raised (positive) or lowered (negative) characters, twips.
int baselineOffset(const QTextCharFormat &format);
void setBaselineOffset(QTextCharFormat &format, int twips);

} // namespace ctl::formattwips
