#pragma once
// The keyboard layout an X server has active.

#include <optional>

// Whether the X server's keymap types Latin letters in its active group (TypesLatinLetters), read
// from the server at each call; nullopt when the window is not on X11.
std::optional<bool> X11LatinLayout();
