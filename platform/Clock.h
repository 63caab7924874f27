#pragma once
// The time the timers run on. The program uses the system's monotonic clock; tests put a manual
// clock in its place and advance it by exact milliseconds.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

class QTimer;
class TTimer;

class TClock {
public:
    virtual ~TClock() = default;
    virtual uint64_t NowMs() const = 0;
    // Calls timer.Expire() once at `deadline`; replaces an earlier request of the same timer.
    virtual void Schedule(TTimer& timer, uint64_t deadline) = 0;
    virtual void Cancel(TTimer& timer) = 0;
};

// The clock new timers run on: the system clock unless a test installed another.
TClock& AppClock();
void SetAppClock(TClock* clock); // nullptr puts the system clock back

// Wakes timers through precise Qt timers on the event loop.
class TSystemClock final : public TClock {
public:
    TSystemClock();
    ~TSystemClock() override;
    uint64_t NowMs() const override;
    void Schedule(TTimer& timer, uint64_t deadline) override;
    void Cancel(TTimer& timer) override;

private:
    struct TWake;
    void Arm(TWake& wake);
    std::unordered_map<TTimer*, std::unique_ptr<TWake>> Wakes;
};

// Time that only moves when a test says so; due timers fire in deadline order, ties in the order
// they were scheduled.
class TManualClock final : public TClock {
public:
    uint64_t NowMs() const override { return Now; }
    void Schedule(TTimer& timer, uint64_t deadline) override;
    void Cancel(TTimer& timer) override;
    void Advance(uint64_t ms);
    bool IsScheduled(const TTimer& timer) const;

private:
    using TKey = std::pair<uint64_t, uint64_t>; // deadline, order of scheduling
    uint64_t Now = 0;
    uint64_t NextOrder = 0;
    std::map<TKey, TTimer*> Due;
    std::unordered_map<const TTimer*, TKey> KeyOf;
};
