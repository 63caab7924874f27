#include "toolkit/Clock.h"

#include "toolkit/Timer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimerEvent>
#include <algorithm>

namespace {

TClock* Installed = nullptr;

QElapsedTimer& Monotonic() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

} // namespace

TClock& AppClock() {
    static TSystemClock system;
    return Installed ? *Installed : system;
}

void SetAppClock(TClock* clock) {
    Installed = clock;
}

// Hears the Qt timers of all waiting timers and hands each timeout to the clock.
class TSystemClock::TReceiver final : public QObject {
public:
    explicit TReceiver(TSystemClock& clock) : Clock(clock) {}

protected:
    void timerEvent(QTimerEvent* event) override { Clock.Wake(event->timerId()); }

private:
    TSystemClock& Clock;
};

TSystemClock::TSystemClock(int maxWaitMs)
    : MaxWaitMs(maxWaitMs), Receiver(std::make_unique<TReceiver>(*this)) {
    Monotonic();
}

TSystemClock::~TSystemClock() = default;

uint64_t TSystemClock::NowMs() const {
    return static_cast<uint64_t>(Monotonic().elapsed());
}

void TSystemClock::Schedule(TTimer& timer, uint64_t deadline) {
    TWake& wake = Wakes[&timer];
    wake.Owner = &timer;
    wake.Deadline = deadline;
    Arm(wake);
}

void TSystemClock::Arm(TWake& wake) {
    const uint64_t now = NowMs();
    const uint64_t wait = wake.Deadline > now ? wake.Deadline - now : 0;
    wake.WaitMs = static_cast<int>(std::min<uint64_t>(wait, static_cast<uint64_t>(MaxWaitMs)));
    wake.Qt.start(wake.WaitMs, Qt::PreciseTimer, Receiver.get());
}

void TSystemClock::Cancel(TTimer& timer) {
    // Erasing stops the Qt timer, which is safe even from inside that timer's own timeout.
    Wakes.erase(&timer);
}

void TSystemClock::Wake(int qtTimerId) {
    const auto it = std::find_if(Wakes.begin(), Wakes.end(), [qtTimerId](const auto& w) {
        return w.second.Qt.timerId() == qtTimerId;
    });
    if (it == Wakes.end())
        return;
    TWake& wake = it->second;
    TTimer* const timer = wake.Owner;
    if (NowMs() < wake.Deadline) {
        Arm(wake); // one hop of a long wait
        return;
    }
    wake.Qt.stop();
    // The timer may schedule itself again, cancel itself, or be destroyed by what it runs.
    timer->Expire();
    const auto after = Wakes.find(timer);
    if (after != Wakes.end() && !after->second.Qt.isActive())
        Wakes.erase(after);
}

std::optional<int> TSystemClock::QtWaitMs(const TTimer& timer) const {
    const auto it = Wakes.find(&timer);
    if (it == Wakes.end() || !it->second.Qt.isActive())
        return std::nullopt;
    return it->second.WaitMs;
}
