/*
 * Checks when a timer fires, mostly on a manual clock where each expected time is exact. The
 * fixture joins clock and timer and records the clock's time at every tick, so a test advances the
 * clock and compares the list. One test uses the system clock and Qt's event loop instead, and
 * another sends key events to a form to see which of them trigger its actions.
 */
#include "toolkit/Timer.h"

#include "tests/support/ManualClock.h"
#include "toolkit/Form.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A timer on a manual clock that records the times it fired.
struct TTimerFixture {
    TManualClock Clock;
    // Declared after Clock because members are built in order and destroyed in reverse, so the
    // timer never outlives the clock it was given.
    TTimer Timer{100, Clock};
    std::vector<uint64_t> Fired;
    TTimerFixture() {
        // The handler holds this fixture's address, so a fixture must not be copied or moved once
        // built.
        Timer.OnTimer = [this] { Fired.push_back(Clock.NowMs()); };
    }
};

} // namespace

TEST(Timer, FiresEveryIntervalFromWhenItWasEnabled) {
    TTimerFixture t;
    t.Clock.Advance(30);
    t.Timer.SetEnabled(true);
    // Time ends at 360, short of the fourth deadline at 430.
    t.Clock.Advance(330);
    EXPECT_EQ(t.Fired, (std::vector<uint64_t>{130, 230, 330}));
    t.Timer.SetEnabled(false);
    t.Clock.Advance(1000);
    EXPECT_EQ(t.Fired.size(), 3u);
}

TEST(Timer, IntervalChangesFollowTheirRules) {
    struct TCase {
        const char* Name;
        uint64_t At;
        uint32_t NewInterval;
        bool EnableAgain;
        std::vector<uint64_t> Expected;
    } cases[] = {
        {"a new interval restarts the count", 70, 200, false, {270, 470}},
        {"the same interval changes nothing", 70, 100, false, {100, 200, 300, 400, 500}},
        {"enabling an enabled timer changes nothing", 70, 100, true, {100, 200, 300, 400, 500}},
        {"interval 0 gives no events", 70, 0, false, {}},
    };
    // Each case ends at 500. A new interval of 200 given at 70 counts from there, so it fires at
    // 270 and 470, and 670 is out of reach.
    for (const auto& c : cases) {
        TTimerFixture t;
        t.Timer.SetEnabled(true);
        t.Clock.Advance(c.At);
        t.Timer.SetInterval(c.NewInterval);
        if (c.EnableAgain)
            t.Timer.SetEnabled(true);
        t.Clock.Advance(500 - c.At);
        EXPECT_EQ(t.Fired, c.Expected) << c.Name;
    }
}

TEST(Timer, ZeroIntervalStartsCountingWhenGivenOne) {
    TTimerFixture t;
    t.Timer.SetInterval(0);
    t.Timer.SetEnabled(true);
    t.Clock.Advance(1000);
    EXPECT_TRUE(t.Fired.empty());
    // Counting begins at 1000, when the interval is given, not when the timer was enabled.
    t.Timer.SetInterval(50);
    t.Clock.Advance(120);
    EXPECT_EQ(t.Fired, (std::vector<uint64_t>{1050, 1100}));
}

TEST(Timer, ChangesFromInsideATickTakeEffectAtOnce) {
    TTimerFixture t;
    // This replaces the fixture's handler, so it has to record the time itself. The interval of 30
    // set in the tick at 100 already governs the next deadline, 130.
    t.Timer.OnTimer = [&t] {
        t.Fired.push_back(t.Clock.NowMs());
        if (t.Fired.size() == 1)
            t.Timer.SetInterval(30);
        if (t.Fired.size() == 3)
            t.Timer.SetEnabled(false);
    };
    t.Timer.SetEnabled(true);
    t.Clock.Advance(1000);
    EXPECT_EQ(t.Fired, (std::vector<uint64_t>{100, 130, 160}));
}

TEST(Timer, LongestIntervalIsAFullUnsignedCount) {
    TTimerFixture t;
    t.Timer.SetInterval(UINT32_MAX);
    t.Timer.SetEnabled(true);
    // Stopping one millisecond short shows that the interval is not cut down to a signed range,
    // which would fire far earlier.
    t.Clock.Advance(UINT32_MAX - 1);
    EXPECT_TRUE(t.Fired.empty());
    t.Clock.Advance(1);
    EXPECT_EQ(t.Fired, (std::vector<uint64_t>{UINT32_MAX}));
}

TEST(Timer, SystemClockRunsOnTheEventLoop) {
    // Declared before both timers so that it is destroyed after them.
    TSystemClock clock;
    TTimer fast(5, clock);
    TTimer huge(UINT32_MAX, clock);
    int fastTicks = 0, hugeTicks = 0;
    fast.OnTimer = [&] {
        if (++fastTicks == 3)
            fast.SetEnabled(false); // disabling from its own tick is safe
    };
    huge.OnTimer = [&] { ++hugeTicks; };
    fast.SetEnabled(true);
    huge.SetEnabled(true);
    QElapsedTimer waited;
    waited.start();
    // The limit of five seconds turns a timer that never ticks into a failed check instead of a
    // hang.
    while (fastTicks < 3 && waited.elapsed() < 5000)
        QTest::qWait(5);
    // Four more intervals of 5 ms give an unwanted fourth tick time to show itself.
    QTest::qWait(20);
    EXPECT_EQ(fastTicks, 3);
    EXPECT_EQ(hugeTicks, 0) << "an interval beyond Qt's int range is still far off";
}

TEST(Actions, PlainKeysOnlyAndEveryRepeat) {
    TForm form(QStringLiteral("test"), QSize(50, 50));
    int enter = 0, left = 0;
    form.AddAction({Qt::Key_Return, Qt::Key_Enter}, [&] { ++enter; });
    form.AddAction({Qt::Key_Left}, [&] { ++left; });
    QTest::keyClick(&form, Qt::Key_Return);
    // The keypad modifier counts as plain, while Shift, Control and Alt each block the action,
    // which leaves enter at 2.
    QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier);
    for (auto held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        QTest::keyClick(&form, Qt::Key_Return, held);
    EXPECT_EQ(enter, 2);
    // Three presses with no release between them imitate a held key; the release afterwards must
    // add nothing.
    for (int i = 0; i < 3; ++i)
        QTest::sendKeyEvent(QTest::KeyAction::Press, &form, Qt::Key_Left, QString(),
                            Qt::NoModifier);
    QTest::sendKeyEvent(QTest::KeyAction::Release, &form, Qt::Key_Left, QString(), Qt::NoModifier);
    EXPECT_EQ(left, 3) << "each key-down of an auto-repeat fires";
    QTest::keyClick(&form, Qt::Key_X);
    EXPECT_EQ(enter + left, 5);
}

// A stall, as when the process was stopped, leaves the timer overdue: it fires once when time
// runs again and keeps its interval from then on, instead of firing a burst to catch up.
TEST(Timer, AfterAStallFiresOnceAndKeepsItsInterval) {
    struct TCase {
        const char* Name;
        uint64_t Stall;
        std::vector<uint64_t> Expected;
    } cases[] = {
        {"far past the next deadline", 1000, {100, 200, 1250, 1350, 1450}},
        {"up to the deadline after the next", 150, {100, 200, 400, 500, 600}},
        {"short of the next deadline", 40, {100, 200, 300, 400, 500}},
    };
    for (const auto& c : cases) {
        TTimerFixture t;
        t.Timer.SetEnabled(true);
        // Ticks at 100 and 200 are done and the next is due at 300. A stall of 1000 moves time to
        // 1250, where one late tick fires, and the following ones count from it: 1350, 1450. A
        // stall of 40 only reaches 290, so the rhythm is unchanged.
        t.Clock.Advance(250);
        t.Clock.Jump(c.Stall);
        t.Clock.Advance(210);
        EXPECT_EQ(t.Fired, c.Expected) << c.Name;
    }
}
