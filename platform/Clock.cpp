/*
 * Expires timers by the system's monotonic clock or by one moved by hand, whichever AppClock
 * returns. The system clock keeps a Qt timer per TTimer and checks the deadline whenever it fires.
 * The manual clock keeps pending timers in deadline order and expires them inside Advance. Both
 * refer to timers by address.
 */
#include "platform/Clock.h"

#include "platform/Timer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace {

TClock* Installed = nullptr;

} // namespace

TClock& AppClock() {
    static TSystemClock system;
    return Installed ? *Installed : system;
}

void SetAppClock(TClock* clock) {
    Installed = clock;
}

// One precise single-shot Qt timer per waiting timer. Qt takes an int of milliseconds, so a
// deadline further off than that is reached in several hops.
struct TSystemClock::TWake {
    TTimer* Owner;
    QTimer Qt;
    uint64_t Deadline = 0;
};

namespace {

QElapsedTimer& Monotonic() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

} // namespace

TSystemClock::TSystemClock() {
    Monotonic();
}

TSystemClock::~TSystemClock() = default;

uint64_t TSystemClock::NowMs() const {
    return static_cast<uint64_t>(Monotonic().elapsed());
}

void TSystemClock::Schedule(TTimer& timer, uint64_t deadline) {
    auto& slot = Wakes[&timer];
    if (!slot) {
        slot = std::make_unique<TWake>();
        slot->Owner = &timer;
        slot->Qt.setSingleShot(true);
        slot->Qt.setTimerType(Qt::PreciseTimer);
        // The lambda holds this pointer; the TWake is on the heap, so its address survives changes
        // to the map.
        TWake* wake = slot.get();
        QObject::connect(&wake->Qt, &QTimer::timeout, [this, wake] {
            if (NowMs() >= wake->Deadline)
                wake->Owner->Expire();
            else
                Arm(*wake);
        });
    }
    slot->Deadline = deadline;
    Arm(*slot);
}

void TSystemClock::Arm(TWake& wake) {
    const uint64_t now = NowMs();
    // The comparison keeps the unsigned subtraction from wrapping: deadline 100 at time 150 waits
    // 0.
    const uint64_t wait = wake.Deadline > now ? wake.Deadline - now : 0;
    wake.Qt.start(static_cast<int>(std::min<uint64_t>(wait, INT_MAX)));
}

void TSystemClock::Cancel(TTimer& timer) {
    // Stopped, not destroyed: the timer may be cancelled from inside its own timeout.
    const auto it = Wakes.find(&timer);
    if (it != Wakes.end())
        it->second->Qt.stop();
}

void TManualClock::Schedule(TTimer& timer, uint64_t deadline) {
    // Dropping the old entry first keeps one pending deadline per timer.
    Cancel(timer);
    // The counter breaks ties, so timers with equal deadlines expire in the order they were
    // scheduled.
    const TKey key{deadline, NextOrder++};
    Due.emplace(key, &timer);
    KeyOf.emplace(&timer, key);
}

void TManualClock::Cancel(TTimer& timer) {
    const auto it = KeyOf.find(&timer);
    if (it == KeyOf.end())
        return;
    Due.erase(it->second);
    KeyOf.erase(it);
}

bool TManualClock::IsScheduled(const TTimer& timer) const {
    return KeyOf.count(&timer) != 0;
}

void TManualClock::Advance(uint64_t ms) {
    const uint64_t target = Now + ms;
    while (!Due.empty() && Due.begin()->first.first <= target) {
        const auto [key, timer] = *Due.begin();
        // The entry is removed before Expire runs, so the handler can schedule the same timer
        // again. Now is set to the deadline first: from 0, a handler that reschedules 10 ms ahead
        // runs at 10, 20 and 30 within Advance(35).
        Due.erase(Due.begin());
        KeyOf.erase(timer);
        Now = key.first;
        timer->Expire();
    }
    Now = target;
}
