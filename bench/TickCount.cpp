// Runs a fixed number of ticks of one round, so that callgrind can count the instructions of a
// tick: it is told to collect only inside RunTicks, which leaves the start of the program out.
//   tick_count single|two LENGTH COUNT

#include "bench/BenchWindow.h"
#include "tests/support/ManualClock.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[gnu::noinline]] void RunTicks(TBenchWindow& window, bool twoPlayer, int count) {
    for (int i = 0; i < count; ++i) {
        if (twoPlayer)
            window.TwoPlayerTick();
        else
            window.SinglePlayerTick();
        window.Flush();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool twoPlayer = argc == 4 && std::strcmp(argv[1], "two") == 0;
    if (argc != 4 || (!twoPlayer && std::strcmp(argv[1], "single") != 0)) {
        std::fprintf(stderr, "usage: %s single|two LENGTH COUNT\n", argv[0]);
        return 2;
    }
    const int length = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    TManualClock clock;
    TBenchWindow window(QuietIni(), &clock);
    if (twoPlayer)
        window.StartTwoPlayer(length);
    else
        window.StartSinglePlayer(length);
    RunTicks(window, twoPlayer, count);
    const bool alive = !Unit1::Wurm.Dead && (!twoPlayer || !Unit1::Wurm2.Dead);
    std::printf("%s %d x %d ticks: %s\n", argv[1], length, count, alive ? "alive" : "died");
    return alive ? 0 : 1;
}
