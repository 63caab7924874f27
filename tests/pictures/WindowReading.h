#pragma once
// The pixel reader's commands that know the game's window. Each check answers 0 when the
// picture shows what it looks for, 1 when not yet, and 3 when never, since the window is past it.

#include <QStringList>
#include <optional>

// The command's exit status, or none if args[0] names no command of the window.
std::optional<int> WindowCommand(const QStringList& args);
