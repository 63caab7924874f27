// The pieces a tick and the start are made of: one tile painted, one picture loaded by name, a
// level read from the settings file, the start-up read, and the whole window created.

#include "bench/BenchWindow.h"
#include "paint/BoardPainter.h"
#include "tests/support/ManualClock.h"
#include "toolkit/Controls.h"
#include "toolkit/Pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

QByteArray ShippedIni() {
    QFile file(QStringLiteral(SNAKE_SOURCE_DIR "/assets/Snake.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PaintTile(benchmark::State& state) {
    TImage image(nullptr, QRect(0, 0, BoardColumns * TileSize, BoardRows * TileSize));
    TBoardPainter painter(image);
    painter.ResetBoard();
    for (auto _ : state)
        painter.PaintTile("SCHLANGENSTUECK-OW", TCellPos{5, 5});
    if (image.Picture().isNull())
        state.SkipWithError("no board picture");
}
BENCHMARK(PaintTile)->Unit(benchmark::kMicrosecond);

void LoadPictureByName(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        QImage picture = ::LoadPicture(name);
        benchmark::DoNotOptimize(picture);
        if (picture.isNull())
            state.SkipWithError("no such picture");
    }
}
BENCHMARK_CAPTURE(LoadPictureByName, tile, "SCHLANGENSTUECK-OW")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadPictureByName, board, "HINTERGRUND")->Unit(benchmark::kMicrosecond);

void LoadSchwierigkeitsgrad(benchmark::State& state) {
    TManualClock clock;
    TBenchWindow window(ShippedIni(), &clock);
    for (auto _ : state)
        window.Form().LoadSchwierigkeitsgrad();
    if (Unit1::Difficulty.Anfangsgeschwindigkeit <= 0)
        state.SkipWithError("no level read");
}
BENCHMARK(LoadSchwierigkeitsgrad)->Unit(benchmark::kMicrosecond);

void ReadStartSettings(benchmark::State& state) {
    TManualClock clock;
    TBenchWindow window(ShippedIni(), &clock);
    for (auto _ : state)
        window.Form().ReadStartSettings();
    if (window.MessagesCaught() != 0)
        state.SkipWithError("the settings file was missed");
}
BENCHMARK(ReadStartSettings)->Unit(benchmark::kMicrosecond);

// Creating the window and showing its first frame: the part of the start inside the program.
void CreateWindow(benchmark::State& state) {
    TManualClock clock;
    for (auto _ : state) {
        TBenchWindow window(ShippedIni(), &clock);
        benchmark::DoNotOptimize(window.Form());
    }
}
BENCHMARK(CreateWindow)->Unit(benchmark::kMicrosecond);

} // namespace
