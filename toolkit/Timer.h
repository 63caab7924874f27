#pragma once
#include "toolkit/Clock.h"

#include <cstdint>
#include <functional>

// A repeating timer. Its interval is an unsigned count of milliseconds, 4294967295 included; 0
// means no events. It counts from the moment it is enabled or given a new interval; setting the
// interval it has, or enabling it while enabled, changes nothing.
class TTimer {
public:
    explicit TTimer(uint32_t interval, TClock& clock = AppClock());
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return IsEnabled; }
    void SetEnabled(bool enabled);
    uint32_t Interval() const { return Period; }
    void SetInterval(uint32_t interval);

    std::function<void()> OnTimer;

    // Called by the clock when the deadline has come.
    void Expire();

private:
    void Restart();
    TClock& Clock;
    uint32_t Period;
    bool IsEnabled = false;
    uint64_t Deadline = 0;
};
