#pragma once
// What the program asks of its surroundings: its title and icon, the folder it runs from, the clock
// for the random seed, and the standard error box for a failure that reaches the event loop.

#include <QIcon>
#include <QString>
#include <cstdint>
#include <functional>

// The program's name as the desktop shows it; also the caption of the standard error box.
inline const QString ApplicationTitle = QStringLiteral("QuenbarSnake");

// The red apple of the title bar and the task list, in each of its sizes.
QIcon ApplicationIcon();

// Gives the application its icon once the first frame of a window is out, so that decoding it
// never delays that frame; a key or a click that comes first has the icon set before it is
// handled. Call with the application made, before its first window shows.
void SetIconAfterFirstFrame();

// The folder of the running program, with its trailing separator.
QString ProgramDir();

// Test seam: the folder ProgramDir() names from now on; an empty folder puts the real one back.
void SetProgramDir(const QString& dir);

// A seed from the time of day, different on every run.
uint64_t ClockSeed();

// Runs an event handler; an exception it raises is shown in the standard error box and the
// program goes on.
void RunGuarded(const std::function<void()>& handler);
