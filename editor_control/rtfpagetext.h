#pragma once

#include <QString>
#include <QVariant>

#include "docparam.h"

// Reading the page setup, header and footer of an RTF document from its source text.
// Control words are found without regard to letter case; positions are 1-based, 0 for none.
namespace rtfpagetext {

// The position of the first `what` in `text` at or after `from`, or 0. In 8-bit text, `what`
// must begin with a character that has no letter case.
qsizetype find(const QString &text, QLatin1StringView what, qsizetype from = 1);
qsizetype find(QLatin1StringView text, QLatin1StringView what, qsizetype from = 1);

// The number after the first `cod` in `text`: `def` when `cod` is absent, when its number is
// below `lim` (no limit when `lim` is missing or no number) or does not fit 32 bits; the digits
// as text otherwise. Without digits: True when `def` is no number (the word is present), else
// `def`. A missing `def` gives Empty.
QVariant numberAfter(const QString &text, QLatin1StringView cod, const QVariant &lim,
                     const QVariant &def);

// Reads the header or footer group that opens at `pt` (1-based) of an RTF source into `line`:
// the size of its first "\fs" in points (0 without one, 10 when no number follows), the
// alignment of its first "\q" word ("\qc" without one; a word other than l, r, c leaves it), and
// its text: after the blank that ends the first "\insrsid" word, to "\par" or the group's end,
// read as the RTF reader reads the body (the code page of "\ansicpg", the fonts' character sets,
// symbols, "\uN" with the "\ucN" fallbacks); `noText` when the group has no "\insrsid". The
// group runs to its matching brace or the end of the source.
void readHeaderFooter(QLatin1StringView source, qsizetype pt, HdrFtrPara &line,
                      const QString &noText);
// The same for a source held as text, each character standing for its Windows-1252 byte (as
// the editor's plain-text reading gives it); `pt` counts characters.
void readHeaderFooter(const QString &text, qsizetype pt, HdrFtrPara &line, const QString &noText);

// Sets the page fields of `doc` from the first occurrence of each page word in `text`.
void readPageWords(const QString &text, docParam &doc);

// The page block a saved document carries: the generator group, CR LF, then the page words.
QString pageBlock(const docParam &doc);

// `rtf` with the page block inserted after the closing brace of the last table (";}") before
// the first "\pard": between the CR and the LF that follow it, or right after the brace, with
// a CR LF in front of the block, when no CR LF follows. Without a table, in front of "\pard".
// Error 5 when there is no "\pard".
QString withPageBlock(const QString &rtf, const docParam &doc);

} // namespace rtfpagetext
