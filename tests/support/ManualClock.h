#pragma once
// Time that only moves when a test says so, for the tests and the benchmarks: due timers fire in
// deadline order, ties in the order they were scheduled.

#include "toolkit/Clock.h"

#include <cstdint>
#include <map>
#include <unordered_map>

class TManualClock final : public TClock {
public:
    uint64_t NowMs() const override { return Now; }
    void Schedule(TTimer& timer, uint64_t deadline) override;
    void Cancel(TTimer& timer) override;
    // Moves the time on by ms, firing every timer that comes due on the way, at its deadline.
    void Advance(uint64_t ms);
    // Moves the time on by ms and fires nothing, as when the process was stopped: the next
    // Advance, even by 0, finds the timers that came due meanwhile long overdue.
    void Jump(uint64_t ms) { Now += ms; }

private:
    using TKey = std::pair<uint64_t, uint64_t>; // deadline, order of scheduling
    uint64_t Now = 0;
    uint64_t NextOrder = 0;
    std::map<TKey, TTimer*> Due;
    std::unordered_map<const TTimer*, TKey> KeyOf;
};
