#pragma once

#include <QString>

#include "analysisstate.h"

// Name forms, authors and the rank code, read from the combination table of an analysis.
namespace latin {

// The rank code: "1" for the species level, then one digit per level from the subspecies down
// to the deepest filled one ("0" for an autonym or an empty level between filled ones, "1"
// otherwise), read as a number; 1001 for a cultivar written "cv." after the genus. Sets
// indicator 6 to the number of digits after the leading 1.
qint16 iCalcRangTaxo(const CombinationTable &vasCombLin, Indicators &vaiIndic);

// The principal author of the deepest filled level for the given author-less name: without
// parenthesised and bracketed parts, after "ex", before "in"; empty for a cultivar name.
QString vExtraitAuteurPpal(const CombinationTable &vasCombLin, const QString &nameWithoutAuthors);

// The authors of the deepest marked level (of the species without one), without a quoted
// cultivar name at their head.
QString vDerAuteurCombi(const CombinationTable &vasCombLin);

// Genus, epithet and the deepest marked level without authors, with its quoted cultivar name.
QString sNomSsAutCombi(const CombinationTable &vasCombLin);
// Genus, epithet and the deepest marked level with its authors.
QString sNomDerAutCombi(const CombinationTable &vasCombLin);
// Every cell of the table.
QString sNomCompletCombi(const CombinationTable &vasCombLin);
// The same, written into the storage of `reuse` when no other text shares it.
QString sNomCompletCombi(const CombinationTable &vasCombLin, QString &&reuse);
// Every level without authors.
QString sNomSsAutTousRangs(const CombinationTable &vasCombLin);
// The species with its authors and the lowest level with its authors.
QString sNomCompletDerRang(const CombinationTable &vasCombLin);
// Every level without authors, then the authors of the deepest marked level.
QString sNomSsAutDerAut(const CombinationTable &vasCombLin);
// The genus and the species epithet cells, trimmed.
QString sGenreCombi(const CombinationTable &vasCombLin);
QString sEspeceCombi(const CombinationTable &vasCombLin);

} // namespace latin
