#pragma once
// What the program asks of its surroundings: its title, a display to open its window on, the
// folder it runs from, the clock for the random seed, and the standard error box for a failure
// that reaches the event loop.

#include <QString>
#include <cstdint>
#include <functional>

// The program's name as the desktop shows it; also the caption of the standard error box.
inline const QString ApplicationTitle = QStringLiteral("QuenbarSnake");

// Whether the window has somewhere to go: an X server or a Wayland compositor answers, or the
// player has named a Qt platform (QT_QPA_PLATFORM), which Qt then answers for itself. Runs before
// the application, which would abort without a display.
bool DisplayFound();

// What the program says, and then ends, when no display is found.
inline constexpr const char* NoDisplayMessage =
    "quenbarsnake: no X11 or Wayland display found. Start it inside a desktop session, or set "
    "DISPLAY or WAYLAND_DISPLAY to a display server that runs.";

// The folder of the running program, with its trailing separator. Tests may point it elsewhere;
// an empty folder puts the real one back.
QString ProgramDir();
void SetProgramDir(const QString& dir);

// A seed from the time of day, different on every run.
uint64_t ClockSeed();

// Runs an event handler; an exception it raises is shown in the standard error box and the
// program goes on.
void RunGuarded(const std::function<void()>& handler);
