#include "windowarrangement.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

namespace {

qint64 area(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

qint64 coveredBy(const QRect &r, const QList<QRect> &placed)
{
    qint64 covered = 0;
    for (const QRect &p : placed)
        covered += area(r & p);
    return covered;
}

// The spot for a window of size `s` on the screen: its edges against the screen's or against
// those of the windows placed, where it covers the least of the other windows, then the least
// of the main window (the first placed).
QRect bestSpot(const QRect &screen, const QSize &s, const QList<QRect> &placed)
{
    const QList<QRect> others = placed.mid(1);
    QList<int> xs{screen.left(), screen.right() + 1 - s.width()};
    QList<int> ys{screen.top(), screen.bottom() + 1 - s.height()};
    for (const QRect &p : placed) {
        xs << p.left() << p.right() + 1 << p.left() - s.width() << p.right() + 1 - s.width();
        ys << p.top() << p.bottom() + 1 << p.top() - s.height() << p.bottom() + 1 - s.height();
    }
    QRect best;
    std::tuple<qint64, qint64, int, int> bestKey{-1, 0, 0, 0};
    for (int y : ys) {
        for (int x : xs) {
            const QRect spot(QPoint(x, y), s);
            if (!screen.contains(spot))
                continue;
            const std::tuple<qint64, qint64, int, int> key{coveredBy(spot, others),
                                                           area(spot & placed[0]), y, x};
            if (std::get<0>(bestKey) < 0 || key < bestKey) {
                bestKey = key;
                best = spot;
            }
        }
    }
    return best;
}

QList<QRect> arrangeWithMain(const QRect &screen, const QList<QSize> &sizes, const QSize &main)
{
    QList<QRect> out(sizes.size());
    out[0] = QRect(screen.topLeft(), main);
    QList<qsizetype> order(sizes.size() - 1);
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return area(QRect(QPoint(), sizes[a])) > area(QRect(QPoint(), sizes[b]));
    });
    QList<QRect> placed{out[0]};
    for (qsizetype i : order) {
        out[i] = bestSpot(screen, sizes[i], placed);
        placed << out[i];
    }
    return out;
}

} // namespace

qint64 overlappingArea(const QList<QRect> &rects)
{
    qint64 overlap = 0;
    for (qsizetype i = 0; i < rects.size(); ++i)
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            overlap += area(rects[i] & rects[j]);
    return overlap;
}

QList<QRect> arrangeWindows(const QRect &screen, const QList<QSize> &sizes,
                            const QSize &mainMinimum)
{
    if (sizes.isEmpty() || screen.isEmpty())
        return {};
    QList<QSize> fitting;
    for (const QSize &s : sizes)
        fitting << s.boundedTo(screen.size()).expandedTo(QSize(1, 1));
    const QSize largest = fitting[0];
    const QSize smallest = mainMinimum.boundedTo(largest);
    // From the main window's own size down to its minimum, the arrangement where the others
    // overlap each other least, then the main window least; of equal ones, the one with the
    // largest main window.
    constexpr int kSteps = 8;
    QList<QRect> best;
    std::pair<qint64, qint64> bestOverlap{-1, 0};
    for (int k = 0; k <= kSteps; ++k) {
        const QSize main(largest.width() - (largest.width() - smallest.width()) * k / kSteps,
                         largest.height() - (largest.height() - smallest.height()) * k / kSteps);
        QList<QSize> tried = fitting;
        tried[0] = main;
        const QList<QRect> rects = arrangeWithMain(screen, tried, main);
        const qint64 amongOthers = overlappingArea(rects.mid(1));
        const std::pair<qint64, qint64> overlap{amongOthers, overlappingArea(rects) - amongOthers};
        if (bestOverlap.first < 0 || overlap < bestOverlap) {
            best = rects;
            bestOverlap = overlap;
        }
        if (overlap == std::pair<qint64, qint64>{0, 0})
            break;
    }
    return best;
}
