#pragma once
// The time the timers run on. The program uses the system's monotonic clock; tests put a manual
// clock in its place and advance it by exact milliseconds.

#include <QBasicTimer>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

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

// Test seam: the clock new timers run on from now on; nullptr puts the system clock back.
void SetAppClock(TClock* clock);

// Wakes timers through precise Qt timers on the event loop. A Qt timer waits at most the int
// range of milliseconds Qt takes, so a deadline further off is reached in several hops.
class TSystemClock final : public TClock {
public:
    TSystemClock() : TSystemClock(INT_MAX) {}
    ~TSystemClock() override;
    uint64_t NowMs() const override;
    void Schedule(TTimer& timer, uint64_t deadline) override;
    void Cancel(TTimer& timer) override;

    // Test seam: a clock whose Qt timers wait at most maxWaitMs, so that a test sees the hops.
    explicit TSystemClock(int maxWaitMs);
    // Test seam: the timers it keeps an entry for, those waiting for their deadline.
    size_t Entries() const { return Wakes.size(); }
    // Test seam: how long the timer's running Qt timer was started to wait; nothing when none runs.
    std::optional<int> QtWaitMs(const TTimer& timer) const;

private:
    struct TWake {
        TTimer* Owner = nullptr;
        QBasicTimer Qt;
        uint64_t Deadline = 0;
        int WaitMs = 0; // what Qt was last asked to wait
    };
    class TReceiver;
    void Arm(TWake& wake);
    void Wake(int qtTimerId);
    int MaxWaitMs;
    std::unique_ptr<TReceiver> Receiver;
    std::unordered_map<const TTimer*, TWake> Wakes;
};
