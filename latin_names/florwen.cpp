/*
 * Exposes the Latin name analysis to a host. Every member first passes its raw name through
 * AnalyseSiNouveau, which converts it to text and hands it to the analysis, turning an overlong
 * working text into host error 6. When a variable was passed, it then writes the name as analysed
 * back into it. The array members copy parts of the analysis state into host arrays that keep the
 * analysis's own bounds. The other members read one answer through `answer`, and the paint handler
 * draws the control's face of rings.
 */
#include "florwen.h"

#include <QPainter>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"

namespace {

// A one-dimensional array of the analysis as the host sees it, with its own bounds.
template <class Array, class ToVariant> QVariant boundedCopy(const Array &array, ToVariant value)
{
    // The host array starts at the same lower bound as the analysis array, and the loop includes
    // `upper`, so the word list keeps its positions 1 to 32.
    ctl::SafeArray copy({ctl::ArrayBound{array.lower, array.count}});
    for (int i = array.lower; i <= array.upper; ++i)
        copy.set({i}, value(array(i)));
    return QVariant::fromValue(copy);
}

} // namespace

Florwen::Florwen(QWidget *parent) : QWidget(parent)
{
    resize(48, 48);
}

Florwen::~Florwen() = default;

void Florwen::AnalyseSiNouveau(QVariant &NomLatBrut)
{
    QString raw = ctl::toText(NomLatBrut);
    try {
        m_analysis.AnalyseSiNouveau(raw);
    } catch (const latin::WorkingTextTooLong &) {
        // Only the overlong-text exception is caught here. Any other exception leaves this method
        // unchanged.
        ctl::raiseError(6);
    }
    // A missing argument stays missing. An empty one receives the name as analysed: the test gives
    // back "Rosa canina" for an empty name after that name.
    if (!ctl::isMissing(NomLatBrut))
        NomLatBrut = raw;
}

QVariant Florwen::vasMotbrut(QVariant &NomLatBrut)
{
    // A graft chimaera's sign is glued before the cache compares the name.
    if (const QString raw = ctl::toText(NomLatBrut); raw.startsWith(u"+ "))
        NomLatBrut = QStringLiteral("+_") + raw.mid(2);
    // The "+_" form is both what the analysis sees and what the caller's variable receives.
    AnalyseSiNouveau(NomLatBrut);
    return boundedCopy(m_analysis.state().vasMotbrut, [](const QString &w) { return QVariant(w); });
}

QVariant Florwen::vasCombLin(QVariant &NomLatBrut)
{
    AnalyseSiNouveau(NomLatBrut);
    using Table = latin::CombinationTable;
    const Table &table = m_analysis.state().vasCombLin;
    // The table becomes a two-dimensional host array, rows first, with each dimension keeping the
    // table's own first index.
    ctl::SafeArray copy({ctl::ArrayBound{Table::firstRow, Table::rows},
                         ctl::ArrayBound{Table::firstColumn, Table::columns}});
    for (int row = Table::firstRow; row <= Table::lastRow; ++row)
        for (int column = Table::firstColumn; column <= Table::lastColumn; ++column)
            copy.set({row, column}, table(row, column));
    return QVariant::fromValue(copy);
}

QVariant Florwen::vaiIndic(QVariant &NomLatBrut)
{
    AnalyseSiNouveau(NomLatBrut);
    return boundedCopy(m_analysis.state().vaiIndic,
                       [](auto indicator) { return QVariant::fromValue<short>(indicator); });
}

QString Florwen::sNomLatSsAut(QVariant &NomLatBrut)
{
    return answer(NomLatBrut, [](const latin::LatinNameAnalysis &a) { return a.sNomLatSsAut(); });
}

QString Florwen::sNomLatDerAut(QVariant &NomLatBrut)
{
    return answer(NomLatBrut, [](const latin::LatinNameAnalysis &a) { return a.sNomLatDerAut(); });
}

QString Florwen::sNomLatAutPpal(QVariant &NomLatBrut)
{
    return answer(NomLatBrut, [](const latin::LatinNameAnalysis &a) { return a.sNomLatAutPpal(); });
}

QString Florwen::sDerAuteur(QVariant &NomLatBrut)
{
    return answer(NomLatBrut, [](const latin::LatinNameAnalysis &a) { return a.sDerAuteur(); });
}

QString Florwen::sAuteurPpal(QVariant &NomLatBrut)
{
    return answer(NomLatBrut, [](const latin::LatinNameAnalysis &a) { return a.sAuteurPpal(); });
}

QString Florwen::sNomLatComplet(QVariant &NomLatBrut)
{
    return answer(NomLatBrut, [](const latin::LatinNameAnalysis &a) { return a.sNomLatComplet(); });
}

QString Florwen::sNomLatCpltCF(QVariant &NomLatBrut)
{
    return answer(NomLatBrut, [](const latin::LatinNameAnalysis &a) { return a.sNomLatCpltCF(); });
}

QString Florwen::sGenre(QVariant &NomLatBrut)
{
    return answer(NomLatBrut, [](const latin::LatinNameAnalysis &a) { return a.sGenre(); });
}

QString Florwen::sEspece(QVariant &NomLatBrut)
{
    return answer(NomLatBrut, [](const latin::LatinNameAnalysis &a) { return a.sEspece(); });
}

short Florwen::iRangTaxo(QVariant &NomLatBrut)
{
    return answer(NomLatBrut,
                  [](const latin::LatinNameAnalysis &a) { return a.state().iRangTaxo; });
}

QString Florwen::sCrochetsFin(QVariant &NomLatBrut)
{
    return answer(NomLatBrut,
                  [](const latin::LatinNameAnalysis &a) { return a.state().sCrochetsFin; });
}

void Florwen::showEvent(QShowEvent *event)
{
    setEnabled(true);
    QWidget::showEvent(event);
}

// Five concentric green rings, 2 pixels wide, just inside the edge: ellipses with the control's
// proportions whose longer radius runs from R - 7 to R - 3, R being half the longer side.
void Florwen::paintEvent(QPaintEvent *)
{
    const double w = width();
    const double h = height();
    // A control with no area draws nothing, which also keeps the division by `w` below from
    // dividing by zero.
    if (w <= 0 || h <= 0)
        return;
    const double R = (w > h ? w : h) / 2;
    const double aspect = h / w; // vertical extent over horizontal
    QPainter painter(this);
    painter.setPen(QPen(QColor(0, 255, 0), 2));
    // Round half to even matters for odd sizes: a 15-pixel side gives R = 7.5, so the rings run
    // from round(0.5) = 0 to round(4.5) = 4.
    const int first = int(ctl::roundHalfEven(R - 7));
    const int last = int(ctl::roundHalfEven(R - 3));
    for (int r = first; r <= last; ++r) {
        // An 8 by 8 control gives R = 4 and radii -3 to 1, so only the ring of radius 1 is drawn.
        if (r <= 0)
            continue; // a control too small for this ring
        // For a 100 by 60 control the aspect is 0.6, so radius 43 is drawn 43 wide and 25.8 high.
        // A tall control divides the horizontal radius instead.
        const double rx = aspect > 1 ? r / aspect : r;
        const double ry = aspect > 1 ? r : r * aspect;
        painter.drawEllipse(QPointF(w / 2, h / 2), rx, ry);
    }
}
