// The system clock on real Qt timers: how long it asks Qt to wait, the hops of a long wait, and
// the entries it keeps for the timers waiting on it.

#include "toolkit/Clock.h"
#include "toolkit/Timer.h"

#include <QElapsedTimer>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Spins the event loop until done() holds or twenty seconds have passed.
template <typename TDone> bool WaitFor(TDone done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 20000)
        QTest::qWait(2);
    return done();
}

} // namespace

TEST(SystemClock, AsksQtToWaitAtMostItsIntRange) {
    // The machine may be slow between enabling and looking: allow for a second gone by.
    constexpr int Slack = 1000;
    struct TCase {
        uint32_t Interval;
        int Expected;
    } cases[] = {
        {5000, 5000},
        {INT_MAX, INT_MAX},
        {uint32_t{INT_MAX} + 1, INT_MAX},
        {UINT32_MAX, INT_MAX},
    };
    TSystemClock clock;
    for (const auto& c : cases) {
        TTimer timer(c.Interval, clock);
        timer.SetEnabled(true);
        const std::optional<int> wait = clock.QtWaitMs(timer);
        ASSERT_TRUE(wait.has_value()) << "no Qt timer runs for an interval of " << c.Interval;
        EXPECT_LE(*wait, c.Expected) << "interval " << c.Interval;
        EXPECT_GE(*wait, c.Expected - Slack) << "interval " << c.Interval;
    }
}

// With Qt's waits cut to 20 ms, a deadline 150 ms off takes several hops, and the timer fires at
// its deadline, not at the first hop, nor never.
TEST(SystemClock, ReachesAFarDeadlineInHops) {
    TSystemClock clock(20);
    TTimer timer(150, clock);
    std::vector<uint64_t> fired;
    timer.OnTimer = [&] { fired.push_back(clock.NowMs()); };
    const uint64_t enabled = clock.NowMs();
    timer.SetEnabled(true);
    EXPECT_EQ(clock.QtWaitMs(timer), std::optional<int>(20));
    ASSERT_TRUE(WaitFor([&] { return fired.size() >= 2; }))
        << "fired " << fired.size() << " times in twenty seconds";
    EXPECT_GE(fired[0], enabled + 150) << "the first hop fired it";
    EXPECT_GE(fired[1], enabled + 300) << "the next interval was cut short";
}

// Every way a timer stops waiting erases its entry, so entries never pile up however many timers
// come and go.
TEST(SystemClock, KeepsEntriesOnlyForWaitingTimers) {
    struct TCase {
        const char* Name;
        void (*Stop)(std::unique_ptr<TTimer>&);
    } cases[] = {
        {"disabled", [](std::unique_ptr<TTimer>& t) { t->SetEnabled(false); }},
        {"given interval 0", [](std::unique_ptr<TTimer>& t) { t->SetInterval(0); }},
        {"destroyed", [](std::unique_ptr<TTimer>& t) { t.reset(); }},
    };
    TSystemClock clock;
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<TTimer>> timers;
        for (int i = 0; i < 50; ++i) {
            timers.push_back(std::make_unique<TTimer>(60000, clock));
            timers.back()->SetEnabled(true);
        }
        EXPECT_EQ(clock.Entries(), 50u) << c.Name;
        for (auto& timer : timers)
            c.Stop(timer);
        EXPECT_EQ(clock.Entries(), 0u) << c.Name;
    }
}

TEST(SystemClock, ATimerThatStopsInItsOwnTickLeavesNoEntry) {
    TSystemClock clock;
    TTimer timer(1, clock);
    int ticks = 0;
    timer.OnTimer = [&] {
        if (++ticks == 3)
            timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return ticks == 3; })) << "ticked " << ticks << " times";
    EXPECT_EQ(clock.Entries(), 0u);
    EXPECT_EQ(clock.QtWaitMs(timer), std::nullopt);
    timer.SetEnabled(true);
    EXPECT_EQ(clock.Entries(), 1u) << "enabled again, it waits once more";
}
