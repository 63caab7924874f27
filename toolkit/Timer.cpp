/*
 * Keeps the next deadline booked with the clock while the timer is enabled and its period is
 * nonzero, and cancels it otherwise or on destruction.
 */
#include "toolkit/Timer.h"

#include "toolkit/Application.h"

TTimer::TTimer(uint32_t interval, TClock& clock) : Clock(clock), Period(interval) {}

TTimer::~TTimer() {
    Clock.Cancel(*this);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == IsEnabled)
        return;
    IsEnabled = enabled;
    Restart();
}

void TTimer::SetInterval(uint32_t interval) {
    if (interval == Period)
        return;
    Period = interval;
    Restart();
}

void TTimer::Restart() {
    if (IsEnabled && Period > 0) {
        Deadline = Clock.NowMs() + Period;
        Clock.Schedule(*this, Deadline);
    } else {
        Clock.Cancel(*this);
    }
}

void TTimer::Expire() {
    // Keep to the beat; after a stall, count the next interval from now instead of catching up.
    const uint64_t now = Clock.NowMs();
    // With Period 100, a deadline of 1000 served at 1030 leads to 1100, but served at 1250 to
    // 1350.
    Deadline += Period;
    if (Deadline <= now)
        Deadline = now + Period;
    // Booked before the handler runs, so a handler that disables the timer or changes its interval
    // has the last word.
    Clock.Schedule(*this, Deadline);
    if (OnTimer)
        RunGuarded(OnTimer);
}
