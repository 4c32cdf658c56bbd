// The arrangement of the attended demo's windows on the screens people have.
#include <QList>
#include <QRect>
#include <gtest/gtest.h>

#include "windowarrangement.h"

namespace {

// The demo's windows, outer sizes: the container window, the editor's print preview, the
// paragraph dialog, the note, the message box with its details and the note's find dialog;
// without a window manager, and with openbox's frames.
const QList<QSize> kBare{{1280, 860}, {700, 569}, {403, 150}, {377, 290}, {325, 128}, {384, 87}};
const QList<QSize> kFramed{{1282, 885}, {702, 594}, {405, 175}, {379, 315}, {327, 153}, {386, 112}};
const QSize kMainMinimum(760, 520);

// How much of each window shows when they are stacked in their order, the first lowest, in
// hundredths.
QList<int> shownPercent(const QList<QRect> &rects)
{
    QList<int> out;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        qint64 seen = 0, all = 0;
        const QRect &r = rects[i];
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2) {
                ++all;
                bool covered = false;
                for (qsizetype j = i + 1; j < rects.size() && !covered; ++j)
                    covered = rects[j].contains(x, y);
                seen += !covered;
            }
        out << int(100 * seen / all);
    }
    return out;
}

} // namespace

TEST(WindowArrangement, TheDemoOnOrdinaryScreens)
{
    struct Case {
        QSize screen;
        bool roomForAll; // the windows fit side by side with the main window at its minimum
    };
    const Case cases[] = {{{1366, 768}, false}, {{1400, 900}, false}, {{1920, 1080}, true}};
    for (const Case &c : cases) {
        for (const QList<QSize> &sizes : {kBare, kFramed}) {
            // A panel at the top takes some of the screen.
            const QRect screen(QPoint(0, 24), c.screen - QSize(0, 24));
            const QList<QRect> rects = arrangeWindows(screen, sizes, kMainMinimum);
            const QString what =
                QStringLiteral("%1x%2").arg(c.screen.width()).arg(c.screen.height());
            ASSERT_EQ(rects.size(), sizes.size()) << qPrintable(what);
            for (qsizetype i = 0; i < rects.size(); ++i) {
                EXPECT_TRUE(screen.contains(rects[i])) << qPrintable(what) << " window " << i;
                if (i > 0) {
                    EXPECT_EQ(rects[i].size(), sizes[i]) << qPrintable(what) << " window " << i;
                }
            }
            EXPECT_EQ(rects[0].topLeft(), screen.topLeft());
            EXPECT_TRUE(rects[0].width() >= kMainMinimum.width() &&
                        rects[0].height() >= kMainMinimum.height())
                << qPrintable(what);
            const QList<int> shown = shownPercent(rects);
            if (c.roomForAll) {
                EXPECT_EQ(overlappingArea(rects), 0) << qPrintable(what);
            } else {
                // The others lie side by side over the main window, which keeps part of itself
                // in sight.
                EXPECT_EQ(overlappingArea(rects.mid(1)), 0) << qPrintable(what);
                EXPECT_GE(shown[0], 25) << qPrintable(what);
            }
            for (int s : shown.mid(1))
                EXPECT_EQ(s, 100) << qPrintable(what);
        }
    }
}

TEST(WindowArrangement, EdgeCases)
{
    const QRect screen(0, 0, 800, 600);
    // Nothing to place, or no screen.
    EXPECT_TRUE(arrangeWindows(screen, {}, {100, 100}).isEmpty());
    EXPECT_TRUE(arrangeWindows(QRect(), {{10, 10}}, {10, 10}).isEmpty());
    // A window larger than the screen is cut to it, and still lies wholly on it.
    const QList<QRect> big = arrangeWindows(screen, {{400, 300}, {2000, 200}}, {400, 300});
    EXPECT_EQ(big[1], QRect(0, 300, 800, 200));
    // A main window that fits beside the others keeps its size.
    const QList<QRect> roomy = arrangeWindows(screen, {{500, 600}, {300, 300}, {300, 300}}, {});
    EXPECT_EQ(roomy, (QList<QRect>{{0, 0, 500, 600}, {500, 0, 300, 300}, {500, 300, 300, 300}}));
    // A main window in the way shrinks, both ways at once, down to its minimum, to make room.
    const QList<QRect> shrunk = arrangeWindows(screen, {{800, 600}, {400, 600}}, {400, 300});
    EXPECT_EQ(shrunk, (QList<QRect>{{0, 0, 400, 300}, {400, 0, 400, 600}}));
    // With no room even then, the others keep as much of each other in sight as they can.
    const QList<QRect> crowded =
        arrangeWindows(screen, {{800, 600}, {500, 400}, {500, 400}}, {800, 600});
    EXPECT_EQ(overlappingArea(crowded.mid(1)), 200 * 200);
}
