#pragma once

#include <QString>
#include <QStringView>

#include "analysisstate.h"
#include "textcompare.h"

// The rank markers of a Latin plant name ("subsp.", "var.", "fa." and their written forms).
namespace latin {

// The two words that close the word list; every scan over the words stops at them.
inline constexpr QStringView kFirstEndWord = u"fffff-";
inline constexpr QStringView kLastEndWord = u"fin-";
// True when the word is one of the end words, case aside.
inline bool isEndWord(QStringView word)
{
    if ((word.size() != 6 && word.size() != 4) || word.back() != u'-')
        return false;
    return sameText(word, kFirstEndWord) || sameText(word, kLastEndWord);
}

// True when `word`, standing at `position` of the word array, is a rank marker, compared as
// the scan compares it (case aside, dots as dashes, one pair of brackets around it ignored).
bool isRankMarker(QStringView word, int position);

// The position of the first rank marker after `start`, rewritten in its canonical form (and
// bracketed when the scan met a bracketed word), or of the end word when no marker comes
// first; 0 when the word at `start` is already an end word or `start` is the last position.
qint16 iNormMarqueurRang(WordArray &vasMotbrut, const qint16 &start);

// Puts a space after the first `marker` of `s` when the user glued it to the next word and
// no occurrence is already followed by a space (nor the first one by "]").
void EspaceApresMarqueur(QString &s, const QString &marker);

} // namespace latin
