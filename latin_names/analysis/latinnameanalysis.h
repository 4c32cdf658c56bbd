#pragma once

#include <QString>
#include <exception>

#include "analysisstate.h"

namespace latin {

// The working text of a name was longer than the analysis' 16-bit counters allow (32,767
// characters after the cut-offs and marker replacements); reaches the host as overflow.
class WorkingTextTooLong : public std::exception {
public:
    const char *what() const noexcept override { return "working text too long"; }
};

// The analysis of raw botanical Latin names into words, a combination table, indicators, a
// rank code and trailing bracket groups, with the one-name cache in front of it and the name
// forms read from the result. One instance per control; each name is analysed once.
class LatinNameAnalysis {
public:
    // Analyses the raw name unless it is empty (then it receives the last raw name) or the
    // same as the last one, letter case aside (then nothing changes). An analysed name is
    // first normalised (a leading "+ " glued as "+_", spaces collapsed, one trailing space
    // kept) and the caller's text receives that form. Throws WorkingTextTooLong; the next
    // call with that name then tries again.
    void AnalyseSiNouveau(QString &NomLatBrut);

    const AnalysisState &state() const { return m_state; }
    // The flags are the host's to write too.
    void setEstCorrige(bool value) { m_state.EstCorrige = value; }
    void setEstErreur(bool value) { m_state.EstErreur = value; }

    // The name forms of the last analysis, as the properties of the same names answer them.
    QString sNomLatSsAut() const;   // without authors, down to the deepest filled rank
    QString sNomLatDerAut() const;  // with the last author only
    QString sNomLatAutPpal() const; // without authors, then the principal author
    QString sDerAuteur() const;     // the last author
    QString sAuteurPpal() const;    // the principal author
    QString sNomLatComplet() const; // every part
    QString sNomLatCpltCF() const;  // every part and the trailing bracket groups
    QString sGenre() const { return m_state.vasCombLin(0, 1); }
    QString sEspece() const { return m_state.vasCombLin(0, 2); }

private:
    // Rewrites the whole analysis state from the normalised raw name (the cached one).
    void AnalyseNomLat(QString NomLatBrut);

    AnalysisState m_state;
};

} // namespace latin
