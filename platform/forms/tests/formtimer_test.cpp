/*
 * Tests FormTimer against the unattended clock, where pump advances time by the given milliseconds
 * and fires the timers that fall due, and once against real time with unattended mode off. Counted
 * pairs a timer with a counter of its Timer signals.
 */
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "errornumber.h"
#include "forms/formclock.h"
#include "forms/formtimer.h"
#include "forms/modal.h"
#include "forms/unattended.h"

using namespace ctl;

namespace {

// A timer that counts its ticks.
struct Counted {
    FormTimer timer;
    int ticks = 0;
    Counted()
    {
        // The connection goes with the timer, which is destroyed together with the Counted that
        // owns the counter.
        QObject::connect(&timer, &FormTimer::Timer, [this] { ++ticks; });
    }
};

} // namespace

// What each change does to a timer of 100 ms started at 0, seen when the clock reaches 220.
TEST(FormTimer, ChangesWhileRunningAreObeyed)
{
    ASSERT_TRUE(Unattended::enabled());
    struct Case {
        const char *what;
        std::function<void(FormTimer &)> atFifty; // applied when the clock is at 50
        int ticks;                                // by 220
    };
    const Case cases[] = {
        {"untouched: ticks at 100 and 200", [](FormTimer &) {}, 2},
        {"enabled again: keeps its count", [](FormTimer &t) { t.setEnabled(true); }, 2},
        {"same interval again: counts from 50", [](FormTimer &t) { t.setInterval(100); }, 1},
        {"off and on: counts from 50",
         [](FormTimer &t) {
             t.setEnabled(false);
             t.setEnabled(true);
         },
         1},
        {"disabled", [](FormTimer &t) { t.setEnabled(false); }, 0},
        {"interval 0 stops it", [](FormTimer &t) { t.setInterval(0); }, 0},
        {"interval 40: ticks at 90 to 210", [](FormTimer &t) { t.setInterval(40); }, 4},
    };
    for (const Case &c : cases) {
        Counted counted;
        counted.timer.setInterval(100);
        // 50 plus 170 brings the clock to 220, so ticks due at 200 or 210 are counted.
        pump(50);
        c.atFifty(counted.timer);
        pump(170);
        EXPECT_EQ(counted.ticks, c.ticks) << c.what;
    }
    EXPECT_FALSE(FormClock::hasTimers()) << "every timer left the clock with its object";
}

TEST(FormTimer, NewTimerIsEnabledAndWaitsForAnInterval)
{
    Counted counted;
    EXPECT_TRUE(counted.timer.Enabled());
    // A new timer is enabled, but its interval of 0 keeps it from ticking however far the clock
    // moves.
    EXPECT_FALSE(counted.timer.isTicking());
    pump(100000);
    EXPECT_EQ(counted.ticks, 0);
    // Intervals outside 0..65535 raise error 380 and leave the interval at 0.
    for (int bad : {-1, 65536})
        EXPECT_EQ(errorNumber([&] { counted.timer.setInterval(bad); }), 380) << bad;
    EXPECT_EQ(counted.timer.Interval(), 0);
    counted.timer.setInterval(65535);
    EXPECT_TRUE(counted.timer.isTicking());
}

TEST(FormTimer, TimerDeletedByAnotherTickHandlerNeverFires)
{
    auto victim = std::make_unique<Counted>();
    Counted killer;
    killer.timer.setInterval(100);
    victim->timer.setInterval(100); // due together, after the killer
    QObject::connect(&killer.timer, &FormTimer::Timer, [&] { victim.reset(); });
    // The killer's handler destroys the victim within the same pump, so the victim's timer, though
    // due, does not tick.
    pump(100);
    EXPECT_EQ(killer.ticks, 1);
    EXPECT_EQ(victim, nullptr);
    pump(100);
    EXPECT_EQ(killer.ticks, 2);
}

TEST(FormTimer, AttendedTimersCountRealTime)
{
    Unattended::setEnabled(false);
    Counted counted;
    // With unattended mode off the timer is not on FormClock; it ticks only as the event loop runs
    // in real time, here inside qWaitFor.
    counted.timer.setInterval(1);
    EXPECT_FALSE(FormClock::hasTimers()) << "not on the unattended clock";
    EXPECT_TRUE(QTest::qWaitFor([&] { return counted.ticks >= 2; }));
    counted.timer.setEnabled(false);
    const int seen = counted.ticks;
    QTest::qWait(20);
    EXPECT_EQ(counted.ticks, seen) << "a disabled timer does not tick";
    // Turned back on because the other tests assert unattended mode.
    Unattended::setEnabled(true);
}
