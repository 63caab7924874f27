// How evenly Timer1 beats on the real event loop while a round is drawn: a 290-segment snake
// runs along the loop at 100 ms and at 50 ms, and the time of every tick is taken as its handler
// starts. Prints the mean period error and the 99th percentile of the jitter (how far a period
// is off the interval), beside the same figures for a plain thread that only sleeps to the beat.
//   tick_probe [PERIODS]

#include "bench/BenchWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using TSteady = std::chrono::steady_clock;
constexpr int32_t SnakeLength = 290;

// The time between consecutive ticks, in milliseconds.
std::vector<double> Periods(const std::vector<TSteady::time_point>& ticks) {
    std::vector<double> periods;
    for (size_t i = 1; i < ticks.size(); ++i)
        periods.push_back(
            std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
    return periods;
}

std::vector<TSteady::time_point> RecordTicks(uint32_t interval, int periods) {
    TBenchWindow window(QuietIni(static_cast<int32_t>(interval)));
    std::vector<TSteady::time_point> ticks;
    QEventLoop loop;
    window.StartSinglePlayer(SnakeLength);
    TForm1& form = window.Form();
    form.Timer1.OnTimer = [&] {
        ticks.push_back(TSteady::now());
        window.SinglePlayerTick();
        if (static_cast<int>(ticks.size()) > periods || Unit1::Wurm.Dead) {
            form.Timer1.SetEnabled(false);
            loop.quit();
        }
    };
    loop.exec();
    return ticks;
}

// The floor the machine sets: a plain thread sleeping to the same beat, with no event loop and
// no drawing. Where it shows the same stalls, they come from the scheduler, not from the game.
std::vector<TSteady::time_point> RecordSleeps(uint32_t interval, int periods) {
    std::vector<TSteady::time_point> ticks;
    auto deadline = TSteady::now();
    for (int i = 0; i <= periods; ++i) {
        deadline += std::chrono::milliseconds(interval);
        std::this_thread::sleep_until(deadline);
        ticks.push_back(TSteady::now());
    }
    return ticks;
}

// False when fewer periods were measured than asked for.
bool Report(const char* what, uint32_t interval, int periods,
            const std::vector<TSteady::time_point>& ticks) {
    const std::vector<double> p = Periods(ticks);
    if (static_cast<int>(p.size()) < periods) {
        std::printf("%s %u ms: ended after %zu periods\n", what, interval, p.size());
        return false;
    }
    double sum = 0;
    std::vector<double> jitter;
    for (double x : p) {
        sum += x;
        jitter.push_back(std::abs(x - interval));
    }
    const double mean = sum / static_cast<double>(p.size());
    std::sort(jitter.begin(), jitter.end());
    const size_t p99 = (jitter.size() * 99 + 99) / 100 - 1;
    std::printf("%-6s %3u ms: %zu periods, mean %.3f ms, mean error %+.3f %%, p99 jitter %.3f ms, "
                "max %.3f ms\n",
                what, interval, p.size(), mean, 100.0 * (mean - interval) / interval, jitter[p99],
                jitter.back());
    std::fflush(stdout);
    return true;
}

bool Probe(uint32_t interval, int periods) {
    const bool game = Report("Timer1", interval, periods, RecordTicks(interval, periods));
    return Report("sleep", interval, periods, RecordSleeps(interval, periods)) && game;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int periods = argc > 1 ? std::atoi(argv[1]) : 200;
    if (periods < 1) {
        std::fprintf(stderr, "usage: %s [PERIODS]\n", argv[0]);
        return 2;
    }
    const bool ok = Probe(100, periods) && Probe(50, periods);
    return ok ? 0 : 1;
}
