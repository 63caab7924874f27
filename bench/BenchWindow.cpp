/*
 * Drives the real main window through measured rounds. The constructor sets the clock, program
 * folder, message box hook and settings file before it creates the window, and the destructor
 * takes the first three away again. A round must be started before its ticks, which steer from the
 * head the start laid.
 */
#include "bench/BenchWindow.h"

#include "bench/Loop.h"
#include "toolkit/Application.h"
#include "toolkit/Clock.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Seams.h"

#include <QCoreApplication>
#include <QFile>
#include <stdexcept>

using Unit1::Wurm;
using Unit1::Wurm2;

namespace {

// Where the snakes' heads start on the loop; any cell would do.
constexpr int32_t FirstHead = 200;

} // namespace

TBenchWindow::TBenchWindow(const QByteArray& ini, TClock* clock) {
    if (!Dir.isValid())
        throw std::runtime_error("no temporary folder");
    SetAppClock(clock);
    SetProgramDir(Dir.path());
    SetMessageBoxHook([this](const TMessage&) { ++Messages; });
    WriteIni(ini);
    Window = std::make_unique<TForm1>();
    Window->show();
    Flush();
}

TBenchWindow::~TBenchWindow() {
    // The window goes first, while the clock and folder it was made with are still set. The hook
    // captures this object, so it must not outlive it.
    Window.reset();
    SetMessageBoxHook({});
    SetProgramDir({});
    SetAppClock(nullptr);
}

void TBenchWindow::WriteIni(const QByteArray& text) {
    QFile file(Dir.filePath(QStringLiteral("Snake.ini")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        throw std::runtime_error("settings file not written");
}

void TBenchWindow::Flush() {
    QCoreApplication::processEvents();
}

void TBenchWindow::StartSinglePlayer(int32_t length) {
    Window->InitSnakeStart();
    LaySnake(Wurm, length, FirstHead);
    Window->DrawFullWurm();
    Flush();
}

void TBenchWindow::StartTwoPlayer(int32_t length) {
    Window->InitSnakeStart2();
    LaySnake(Wurm, length, FirstHead);
    // The second head is on 350, which wraps to 50, so bodies of up to 150 segments share no cell.
    LaySnake(Wurm2, length, FirstHead + LoopCells / 2);
    Window->DrawFullWurm();
    Window->DrawFullWurm2();
    Flush();
}

void TBenchWindow::SinglePlayerTick() {
    SteerAlongLoop(Wurm);
    Window->Timer1Timer();
}

void TBenchWindow::TwoPlayerTick() {
    SteerAlongLoop(Wurm);
    SteerAlongLoop(Wurm2);
    Window->Timer2Timer();
}
