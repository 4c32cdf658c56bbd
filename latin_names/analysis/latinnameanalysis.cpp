/*
 * Keeps a one-name cache in front of the analysis and reads each name form from the combination
 * table left in the shared state. AnalyseSiNouveau normalises the raw name and caches it before
 * analysing, then restores the previous cache if the analysis throws.
 */
#include "latinnameanalysis.h"

#include <utility>

#include "nameforms.h"
#include "nametext.h"
#include "textcompare.h"

namespace latin {

void LatinNameAnalysis::AnalyseSiNouveau(QString &NomLatBrut)
{
    if (NomLatBrut.isEmpty()) {
        NomLatBrut = m_state.cachedRawName;
        return;
    }
    if (sameText(NomLatBrut, m_state.cachedRawName))
        return;
    // A graft chimaera's sign stays glued to its genus.
    if (NomLatBrut.startsWith(u"+ "))
        NomLatBrut.replace(0, 2, QStringLiteral("+_"));
    // previous holds the old cached name only for the rollback below.
    QString previous = std::exchange(m_state.cachedRawName, sNormEspaces(NomLatBrut, false));
    // Normalising trims the end, so a trailing space of the input is put back: "Rosa canina " is
    // cached with its space.
    if (NomLatBrut.endsWith(u' '))
        m_state.cachedRawName += u' ';
    NomLatBrut = m_state.cachedRawName;
    try {
        AnalyseNomLat(m_state.cachedRawName);
    } catch (...) {
        // Not analysed, so not cached: asking again must not answer another name's results.
        m_state.cachedRawName = std::move(previous);
        throw;
    }
}

QString LatinNameAnalysis::sNomLatSsAut() const
{
    // Normalising with underscores removed turns the graft sign's underscore back into a space:
    // "+_Crataegomespilus" is answered as "+ Crataegomespilus".
    return sNormEspaces(sNomSsAutCombi(m_state.vasCombLin), true);
}

QString LatinNameAnalysis::sNomLatDerAut() const
{
    return sNormEspaces(sNomDerAutCombi(m_state.vasCombLin), true);
}

QString LatinNameAnalysis::sNomLatAutPpal() const
{
    QString name = sNomSsAutCombi(m_state.vasCombLin);
    const QString author = vExtraitAuteurPpal(m_state.vasCombLin, name);
    name += u' ';
    name += author;
    return sNormEspaces(name, true);
}

QString LatinNameAnalysis::sDerAuteur() const
{
    return sNormEspaces(vDerAuteurCombi(m_state.vasCombLin), true);
}

QString LatinNameAnalysis::sAuteurPpal() const
{
    return vExtraitAuteurPpal(m_state.vasCombLin, sNomSsAutTousRangs(m_state.vasCombLin));
}

QString LatinNameAnalysis::sNomLatComplet() const
{
    return sNormEspaces(m_state.completeName, true);
}

QString LatinNameAnalysis::sNomLatCpltCF() const
{
    return sNormEspaces(m_state.completeNameWithBrackets, true);
}

} // namespace latin
