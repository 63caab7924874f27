// What one tick of a round costs: the spawn draws, the move, the full redraw of every snake, and
// the window putting the changed squares on screen afterwards.

#include "bench/BenchWindow.h"
#include "tests/support/ManualClock.h"

#include <benchmark/benchmark.h>

namespace {

// A tick that killed or resized a snake would measure another game than the one asked for.
bool Unchanged(const TWurm& s, int64_t length) {
    return !s.Dead && s.Length == length;
}

void SinglePlayerTick(benchmark::State& state) {
    TManualClock clock;
    TBenchWindow window(QuietIni(), &clock);
    window.StartSinglePlayer(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        window.SinglePlayerTick();
        window.Flush();
    }
    if (!Unchanged(Unit1::Wurm, state.range(0)))
        state.SkipWithError("the snake changed");
}
BENCHMARK(SinglePlayerTick)
    ->ArgName("length")
    ->Arg(4)
    ->Arg(100)
    ->Arg(290)
    ->Unit(benchmark::kMicrosecond);

void TwoPlayerTick(benchmark::State& state) {
    TManualClock clock;
    TBenchWindow window(QuietIni(), &clock);
    window.StartTwoPlayer(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        window.TwoPlayerTick();
        window.Flush();
    }
    if (!Unchanged(Unit1::Wurm, state.range(0)) || !Unchanged(Unit1::Wurm2, state.range(0)))
        state.SkipWithError("a snake changed");
}
BENCHMARK(TwoPlayerTick)->ArgName("length")->Arg(145)->Unit(benchmark::kMicrosecond);

} // namespace
