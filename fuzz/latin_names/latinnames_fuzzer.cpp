// Any raw name, however malformed, yields an analysis whose results hold together.

#include <QString>
#include <cstddef>
#include <cstdint>

#include "latinnameanalysis.h"
#include "nameforms.h"
#include "nametext.h"
#include "rankmarkers.h"
#include "textcompare.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The first byte chooses how the rest is read: UTF-8, or raw UTF-16 so that every code unit
// (lone surrogates, no-break spaces, typographic quotes) can occur.
QString nameFrom(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return {};
    const char *rest = reinterpret_cast<const char *>(data + 1);
    if (data[0] & 1)
        return QString::fromUtf8(rest, qsizetype(size - 1));
    QString s;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        s += QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return s;
}

void checkRankCode(qint16 code, qint16 digits)
{
    // "1", then one digit 0 or 1 per level down to the deepest filled one.
    const QString text = QString::number(code);
    check(text.startsWith(u'1') && text.size() == digits + 1 && digits <= 3);
    for (QChar c : text)
        check(c == u'0' || c == u'1');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = nameFrom(data, size);
    latin::LatinNameAnalysis analysis;
    QString raw = name;
    analysis.AnalyseSiNouveau(raw);
    const latin::AnalysisState &st = analysis.state();
    if (name.isEmpty()) {
        check(raw.isEmpty() && st.iRangTaxo == 0);
        return 0;
    }

    check(raw == st.cachedRawName);
    check(st.vaiIndic(3) == 1 - st.vaiIndic(4));
    check(st.vaiIndic(5) >= 0 && st.vaiIndic(5) <= 4);
    checkRankCode(st.iRangTaxo, st.vaiIndic(6));
    check(!st.EstErreur);
    // The end words never reach the table.
    for (const QString &cell : st.vasCombLin.values())
        check(!cell.contains(u"fffff-", Qt::CaseInsensitive));
    check(latin::sNormEspaces(st.completeName, false) == st.completeName);

    // Every name form a host can read.
    for (const QString &form :
         {analysis.sNomLatSsAut(), analysis.sNomLatDerAut(), analysis.sNomLatAutPpal(),
          analysis.sDerAuteur(), analysis.sAuteurPpal(), analysis.sNomLatComplet(),
          analysis.sNomLatCpltCF()})
        check(latin::sNormEspaces(form, false) == form);
    (void)latin::sNomCompletDerRang(st.vasCombLin);
    (void)latin::sNomSsAutDerAut(st.vasCombLin);

    // The same name in other letter case is answered from the cache.
    const qint16 rank = st.iRangTaxo;
    const QString complete = st.completeName;
    QString upper = raw;
    for (QChar &c : upper)
        c = QChar(latin::upperChar(c.unicode()));
    if (latin::sameText(upper, raw)) {
        const QString asked = upper;
        analysis.AnalyseSiNouveau(upper);
        check(st.iRangTaxo == rank && st.completeName == complete && upper == asked);
    }

    // The rank-marker scan from any start stays inside the word array.
    latin::WordArray words = st.vasMotbrut;
    for (qint16 start = 1; start <= 32; ++start) {
        const qint16 found = latin::iNormMarqueurRang(words, start);
        check(found == 0 || (found > start && found <= 32));
    }
    return 0;
}
