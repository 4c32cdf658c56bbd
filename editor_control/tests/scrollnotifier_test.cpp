// Scroll notifications: user scrolling is reported once the window has moved, caret
// scrolling is not, and an ended notifier reports nothing more.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextCursor>

#include "scrollnotifier.h"

namespace {

// The fixture holds 300 long lines without wrapping, so both scroll bars have a range. For each
// signal it records the orientation and that bar's value at that moment.
struct Fixture {
    QPlainTextEdit edit;
    ScrollNotifier *notifier;
    QList<Qt::Orientation> seen;
    QList<int> valueWhenSeen;

    Fixture()
    {
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("ligne %1 ").arg(i).repeated(20);
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setPlainText(lines.join(QLatin1Char('\n')));
        edit.resize(300, 200);
        edit.show();
        // The events run before the notifier is attached, so the scroll bars already have their
        // ranges.
        QApplication::processEvents();
        // The notifier has edit as its parent, which deletes it unless a test does so first.
        notifier = new ScrollNotifier(edit.verticalScrollBar(), edit.horizontalScrollBar(), &edit);
        QObject::connect(notifier, &ScrollNotifier::scrolled, [this](Qt::Orientation o) {
            seen << o;
            valueWhenSeen << (o == Qt::Vertical ? edit.verticalScrollBar()->value()
                                                : edit.horizontalScrollBar()->value());
        });
    }
};

} // namespace

TEST(ScrollNotifier, UserScrollingIsReportedAfterTheWindowMoved)
{
    Fixture f;
    f.edit.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // triggerAction alone reports nothing. The report arrives only once the event loop runs.
    EXPECT_TRUE(f.seen.isEmpty()) << "reported before the window moved";
    QApplication::processEvents();
    ASSERT_EQ(f.seen, QList<Qt::Orientation>{Qt::Vertical});
    EXPECT_GT(f.valueWhenSeen[0], 0);
    // The recorded value is positive and equals the current one, so the window had already moved
    // when the signal came.
    EXPECT_EQ(f.valueWhenSeen[0], f.edit.verticalScrollBar()->value());

    f.edit.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QApplication::processEvents();
    EXPECT_EQ(f.seen, (QList<Qt::Orientation>{Qt::Vertical, Qt::Horizontal}));
}

// At the top, a single step up leaves the value at 0, yet the action is still reported once.
TEST(ScrollNotifier, AnActionAtTheLimitIsStillReported)
{
    Fixture f;
    f.edit.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QApplication::processEvents();
    EXPECT_EQ(f.seen, QList<Qt::Orientation>{Qt::Vertical});
}

TEST(ScrollNotifier, CaretScrollingIsNotReported)
{
    Fixture f;
    QTextCursor end = f.edit.textCursor();
    end.movePosition(QTextCursor::End);
    f.edit.setTextCursor(end);
    // Moving the caret to the end and making it visible scrolls without any triggered action.
    f.edit.ensureCursorVisible();
    QApplication::processEvents();
    EXPECT_GT(f.edit.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(f.seen.isEmpty());
}

TEST(ScrollNotifier, AnEndedNotifierReportsNothingPending)
{
    Fixture f;
    f.edit.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Deleting the notifier between the action and the event loop must drop the report already
    // pending.
    delete f.notifier;
    QApplication::processEvents();
    EXPECT_TRUE(f.seen.isEmpty());
}
