#include "tests/support/ManualClock.h"

#include "toolkit/Timer.h"

#include <algorithm>

void TManualClock::Schedule(TTimer& timer, uint64_t deadline) {
    Cancel(timer);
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

void TManualClock::Advance(uint64_t ms) {
    const uint64_t target = Now + ms;
    while (!Due.empty() && Due.begin()->first.first <= target) {
        const auto [key, timer] = *Due.begin();
        Due.erase(Due.begin());
        KeyOf.erase(timer);
        // An overdue timer fires now: time never runs back to a deadline that passed in a jump.
        Now = std::max(Now, key.first);
        timer->Expire();
    }
    Now = target;
}
