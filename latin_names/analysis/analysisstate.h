#pragma once

#include <QString>

#include "boundedarray.h"

namespace latin {

// The words of a name (at most 27), then the end words "fffff-" and "fin-", then empty words.
using WordArray = BoundedArray<QString, 1, 32>;
// Row 0: genus, species epithet, species authors; rows 1 to 3: rank marker, epithet and
// authors of the subspecies, variety and lowest levels.
using CombinationTable = BoundedTable<QString, 0, 3, 1, 3>;
// The six indicators of an analysis.
using Indicators = BoundedArray<qint16, 1, 6>;

// What an analysis leaves for the properties to read. Empty, 0 and False before the first.
struct AnalysisState {
    WordArray vasMotbrut;
    CombinationTable vasCombLin;
    Indicators vaiIndic;
    qint16 iRangTaxo = 0;
    QString sCrochetsFin;             // bracket groups cut from the end, one space apart
    QString completeName;             // every cell of the table, read by sNomLatComplet
    QString completeNameWithBrackets; // the complete name and sCrochetsFin, by sNomLatCpltCF
    bool EstCorrige = false;          // published as EstCorrigé
    bool EstErreur = false;
    QString cachedRawName; // the last raw name analysed, normalised
};

} // namespace latin
