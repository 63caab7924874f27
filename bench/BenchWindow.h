#pragma once
// The real main window, on whatever platform the program runs on, with its settings file in a
// folder of its own and its message boxes caught. Rounds start through the window's own methods;
// only the snakes are then laid along the loop, at the length a measurement asks for.

#include "tests/support/QuietLevel.h"
#include "ui/Unit1.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

class TClock;

class TBenchWindow {
public:
    // A null clock runs the timers on the system clock.
    explicit TBenchWindow(const QByteArray& ini, TClock* clock = nullptr);
    ~TBenchWindow();
    TBenchWindow(const TBenchWindow&) = delete;
    TBenchWindow& operator=(const TBenchWindow&) = delete;

    TForm1& Form() { return *Window; }
    void WriteIni(const QByteArray& text);
    int MessagesCaught() const { return Messages; }

    // Lets the window put on screen what changed, as the event loop does between ticks.
    void Flush();

    // A round with one snake, or with two half the loop apart, of `length` segments each.
    void StartSinglePlayer(int32_t length);
    void StartTwoPlayer(int32_t length);

    // One tick of the running round, each snake steered along the loop first.
    void SinglePlayerTick();
    void TwoPlayerTick();

private:
    QTemporaryDir Dir;
    int Messages = 0;
    std::unique_ptr<TForm1> Window;
};
